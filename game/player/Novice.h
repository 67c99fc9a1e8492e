#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class World;
}

// A bot that plays as a newcomer does, for balance tests: it holds the screen and steers with one finger
// through the touch input (the joystick widget turns the finger's movement into steering), only for what
// it sees on screen, late and imprecisely. It steers toward the gate with the larger number, dodges a
// trap (or a red panel) in the leader's way once it is close, and otherwise leaves the crowd where it
// is: it never lines up on the enemy crowd on purpose.
class Novice {
public:
    // How a newcomer plays.
    static constexpr float REACTION_MIN = 0.3f;  // seconds from seeing something to moving the finger
    static constexpr float REACTION_MAX = 0.5f;
    static constexpr float AIM_SPREAD = 0.7f;    // standard deviation of where it means to go, world units
    static constexpr float FINGER_SPEED = 2;     // screen widths per second at most
    static constexpr float FINGER_EASE = 0.2f;   // seconds in which the finger closes on where it aims
    static constexpr float CLOSE_ENOUGH = 0.3f;  // world units off its aim that it lets be
    static constexpr float GATE_NOTICE = 1.6f;   // seconds of running ahead in which it reads the gates
    static constexpr float TRAP_NOTICE = 1.0f;   // ... and notices a trap in its way
    static constexpr float CLEARANCE = 0.5f;     // room it means to leave the leader beside a trap
    static constexpr float LIFT_SECONDS = 0.2f;  // a finger at the screen's edge lifts for this long

    struct Touch {
        bool held = false;
        engine::Vector2 position;  // screen pixels, origin at the bottom left
    };

    // Its noise comes from a stream of its own, so the game's random numbers stay the game's.
    Novice(engine::World& world, uint32_t seed);

    // The finger for the next frame, which lasts the given real seconds.
    Touch Next(float seconds);

private:
    struct Aim {
        int subject = 0;  // what it reacts to (an object's instance id); 0 for nothing
        float x = 0;      // the leader's lateral offset it wants
    };
    Aim Look() const;
    void React(const Aim& seen);
    bool OnScreen(const engine::Vector3& position) const;
    float Uniform();

    engine::World& world_;
    std::mt19937 random_;
    float clock_ = 0;
    Aim aim_;
    Aim pending_;
    float pendingAt_ = 0;
    bool pendingSet_ = false;
    Touch finger_;
    bool started_ = false;
    float liftedUntil_ = -1;
};
