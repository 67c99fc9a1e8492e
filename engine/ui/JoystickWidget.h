#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Input;
class Joystick;

// The on-screen joystick control: while the finger is down (on no button) it shows a base where the
// finger came down and a knob under the finger, and feeds the Joystick on the same object with the
// finger's horizontal movement of this frame: pixels moved / (screen width / 2 / xRange), within -1..1.
// An xRange of 0 or less is refused with a logged error at each touch, and the touch steers nothing.
// The UISystem drives it once per frame, before the updates that read the Joystick.
class JoystickWidget : public Component {
public:
    float xRange = 1;        // the value of a frame's move across half the screen
    float knobRadius = 120;  // how far the knob may stray from the base, reference units

    bool IsShown() const { return shown_; }
    Vector2 basePosition() const { return base_; }  // reference frame
    Vector2 knobPosition() const { return knob_; }  // reference frame

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    // One frame of the pointer; pressOnButton tells that the press in progress began on a button.
    void Drive(const Input& input, bool pressOnButton);
    // Ends a touch in progress: hidden, value 0. Without a touch it leaves the Joystick alone, so that
    // code may steer it directly.
    void Release();

    bool shown_ = false;
    Vector2 base_;
    Vector2 knob_;
    float lastPointerX_ = 0;
};

}  // namespace engine
