#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The level's hit effects: made hidden when the pool is created; each switches itself off once played.
class ArrowShootPool : public engine::Component {
public:
    // The world's latest ArrowShootPool: a later one replaces it, a scene load keeps it.
    static engine::Ref<ArrowShootPool>& Instance(const engine::World& world);

    std::string ShotModel = "HitEffect";
    int MaxShots = 10;  // made at creation
    std::vector<engine::Ref<engine::GameObject>> Shots;

    // The first inactive effect; a new one when all are playing.
    engine::GameObject& GetShot();

    void OnCreate() override;
    void StoredFields(engine::FieldVisitor& v) override;
};
