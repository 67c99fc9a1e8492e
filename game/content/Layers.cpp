/*
 * Turns a short table of layer pairs that meet into the physics world's full collision matrix.
 */
#include "game/content/Layers.h"

#include <utility>

#include "engine/physics/PhysicsWorld.h"

void ConfigurePhysicsLayers(engine::PhysicsWorld& physics) {
    using namespace Layers;
    constexpr std::pair<int, int> MEET[] = {
        {ARROW, ENEMY},       {ARROW, ARROW_STOP}, {ARROW, DEFAULT},
        {ENEMY, LOSING_ZONE}, {CROWD, GATE},       {CROWD, TRAP},
    };
    auto meets = [&](int a, int b) {
        for (auto [x, y] : MEET)
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    };
    // Starting at `a` visits each unordered pair once, including a layer with itself; ENEMY with
    // ENEMY is unlisted, so it is ignored.
    for (int a = 0; a < engine::PhysicsWorld::LAYER_COUNT; ++a)
        for (int b = a; b < engine::PhysicsWorld::LAYER_COUNT; ++b)
            physics.IgnoreLayerCollision(a, b, !meets(a, b));
}
