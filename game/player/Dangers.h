#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class World;
}

// Where a trap or a set of spikes is deadly across the road: the band from left to right (lateral world
// units) at its distance along the track. The bots read it from the level's objects, with a little room.
struct Danger {
    float distance = 0;
    float left = 0;
    float right = 0;
    int id = 0;                // the trap's instance id, the same every frame
    engine::Vector3 position;  // where it stands in the world
};

std::vector<Danger> Dangers(const engine::World& world);
