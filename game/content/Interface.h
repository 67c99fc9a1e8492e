#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

// The game scene's interface: start menu control, joystick widget, result panels with the skin bar,
// arrow countdown, tutorial, the play HUD, the aiming hint, skins, sounds and, with `debugPanel`, the
// testers' level panel. `joystick` is the scene's joystick object and `menu` the start menu's.
void BuildInterface(engine::World& world, engine::GameObject& joystick, engine::GameObject& menu,
                    bool debugPanel);
