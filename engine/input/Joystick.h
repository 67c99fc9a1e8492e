#pragma once

#include "engine/core/Component.h"

namespace engine {

// The on-screen joystick control's value: a horizontal value in -1..1. The app (from the finger's
// movement) or a test sets it; the game reads it.
class Joystick : public Component {
public:
    float Horizontal() const { return horizontal_; }
    void SetHorizontal(float value);

private:
    float horizontal_ = 0;
};

}  // namespace engine
