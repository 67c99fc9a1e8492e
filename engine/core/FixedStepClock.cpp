#include "engine/core/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

FixedStepClock::FixedStepClock(float step, int maxStepsPerFrame)
    : step_(step > 0 ? step : STEP), maxStepsPerFrame_(std::max(1, maxStepsPerFrame)) {}

int FixedStepClock::StepsFor(double realSeconds) {
    if (realSeconds > 0) owed_ += realSeconds;
    // A frame time that is a whole number of steps in real numbers must not come out one short.
    constexpr double SLACK = 1e-6;
    int steps = static_cast<int>(std::floor(owed_ / step_ + SLACK));
    if (steps > maxStepsPerFrame_) {
        owed_ = 0;
        return maxStepsPerFrame_;
    }
    owed_ = std::max(0.0, owed_ - steps * static_cast<double>(step_));
    return steps;
}

}  // namespace engine
