#pragma once

namespace engine {
class World;
}

// A bot for headless runs and balance tests: steers the leader through the most helpful gate ahead and
// keeps the crowd away from traps. It only produces the joystick value; holding the screen is the
// caller's part.
class Autopilot {
public:
    explicit Autopilot(engine::World& world) : world_(world) {}

    // The joystick's horizontal value for this frame, in -1..1.
    float Steer();
    // Whether to hold the screen this frame. The bot lets a thin remnant of the enemy crowd run ahead a
    // little, into the stretch where the volleys come down.
    bool Hold() const;

private:
    float TargetOffset();
    float EnemyCentre() const;

    engine::World& world_;
};
