#pragma once

namespace engine {

// Turns the real time between rendered frames into a count of game steps of one fixed length, so that
// the game runs at the same pace and gives the same results at any frame rate. Time short of a step is
// carried to the next frame; a frame owed more than maxStepsPerFrame steps (a stalled tab, a breakpoint)
// runs that many and drops the rest, so the game never races through minutes at once.
class FixedStepClock {
public:
    static constexpr float STEP = 1.0f / 60.0f;
    static constexpr int MAX_STEPS_PER_FRAME = 12;  // keeps up down to 5 frames per second

    explicit FixedStepClock(float step = STEP, int maxStepsPerFrame = MAX_STEPS_PER_FRAME);

    float step() const { return step_; }
    // The steps to run for a frame that came realSeconds after the last one (negative counts as 0).
    int StepsFor(double realSeconds);

private:
    float step_;
    int maxStepsPerFrame_;
    double owed_ = 0;
};

}  // namespace engine
