#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class FakeMinionController;

// The recruit figures of the level. A figure is free exactly when it is inactive; the pool never shrinks.
class FakeMinionPool : public engine::Component {
public:
    // The world's latest FakeMinionPool: a later one replaces it, a scene load keeps it.
    static engine::Ref<FakeMinionPool>& Instance(const engine::World& world);

    std::string FakeMinionPrefab = "Recruit";
    int maxFakeMinions = 10;                                     // made when the pool is created
    std::vector<engine::Ref<FakeMinionController>> fakeMinions;  // in creation order

    // Sends one recruit running back from a converted enemy, unless the formation is already full.
    void GetFakeMinion(engine::Vector3 _position, float _distanceAlongCurve, float _xOffset);

    void OnCreate() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    FakeMinionController& MakeFakeMinion();
};
