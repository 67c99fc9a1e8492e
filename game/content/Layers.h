#pragma once

namespace engine {
class PhysicsWorld;
}

// The physics layers that levels and templates rely on.
namespace Layers {
inline constexpr int Default = 0;  // the track and the ground
inline constexpr int Enemy = 6;
inline constexpr int Arrow = 7;
inline constexpr int Crowd = 8;  // the leader and the followers
inline constexpr int LosingZone = 9;
inline constexpr int Gate = 10;
inline constexpr int Trap = 11;
inline constexpr int ArrowStop = 12;
}  // namespace Layers

// Who meets whom: arrows meet enemies, arrow stops and the ground; enemies meet losing zones; the crowd
// meets gates and traps. Every other pair of these layers passes through each other.
void ConfigurePhysicsLayers(engine::PhysicsWorld& physics);
