#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Fixed spikes in one of three sizes: amount 1, 2 or 3 shows that set alone; any other amount leaves
// the sets as they are.
class SpikesController : public engine::Component {
public:
    int amount = 1;
    engine::Ref<engine::GameObject> OneSpike;
    engine::Ref<engine::GameObject> TwoSpike;
    engine::Ref<engine::GameObject> ThreeSpike;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnEdit() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void ShowAmount();
};
