#pragma once

namespace engine {
class PhysicsWorld;
}

// The physics layers that levels and templates rely on.
namespace Layers {
inline constexpr int DEFAULT = 0;  // the track and the ground
inline constexpr int ENEMY = 6;
inline constexpr int ARROW = 7;
inline constexpr int CROWD = 8;  // the leader and the followers
inline constexpr int LOSING_ZONE = 9;
inline constexpr int GATE = 10;
inline constexpr int TRAP = 11;
inline constexpr int ARROW_STOP = 12;
}  // namespace Layers

// Who meets whom: arrows meet enemies, arrow stops and the ground; enemies meet losing zones; the crowd
// meets gates and traps. Every other pair of these layers passes through each other.
void ConfigurePhysicsLayers(engine::PhysicsWorld& physics);
