#pragma once

#include <filesystem>

#include "engine/world/World.h"

// A full fight for the benchmarks: a long straight track with the leader, `enemies` in rows of ten that
// cannot die and `followers` archers, run up to the enemies so that every volley flies into the crowd.
struct FightScene {
    static constexpr float FRAME = 1.0f / 60.0f;

    std::filesystem::path folder;
    engine::World world;

    FightScene(int followers, int enemies);
    ~FightScene();
};
