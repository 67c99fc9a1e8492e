#include "game/content/Layers.h"

#include <utility>

#include "engine/physics/PhysicsWorld.h"

void ConfigurePhysicsLayers(engine::PhysicsWorld& physics) {
    using namespace Layers;
    constexpr std::pair<int, int> MEET[] = {
        {Arrow, Enemy},      {Arrow, ArrowStop}, {Arrow, Default},
        {Enemy, LosingZone}, {Crowd, Gate},      {Crowd, Trap},
    };
    auto meets = [&](int a, int b) {
        for (auto [x, y] : MEET)
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    };
    for (int a = 0; a < engine::PhysicsWorld::LayerCount; ++a)
        for (int b = a; b < engine::PhysicsWorld::LayerCount; ++b)
            physics.IgnoreLayerCollision(a, b, !meets(a, b));
}
