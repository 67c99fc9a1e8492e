#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The level's arrows: made hidden when the pool is created, an inactive one handed to every shot.
class ArrowPoolController : public engine::Component {
public:
    // The world's latest ArrowPoolController: a later one replaces it, a scene load keeps it.
    static engine::Ref<ArrowPoolController>& Instance(const engine::World& world);

    std::string ArrowPrefab = "Arrow";
    int maxArrows = 20;  // made at creation
    std::vector<engine::Ref<engine::GameObject>> arrows;

    // The first inactive arrow; a new one when all are flying.
    engine::GameObject& GetArrowToShoot();

    void OnCreate() override;
    void StoredFields(engine::FieldVisitor& v) override;
};
