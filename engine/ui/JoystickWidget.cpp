/*
 * Turns a held pointer into a horizontal value per frame for the Joystick on the same object, and
 * keeps a base and a knob position to draw. The UISystem calls Drive once per frame; Drive hands
 * over to Release when the finger is up or the press belongs to a button. Enabling and disabling
 * put the widget on and off the UISystem's list.
 */
#include "engine/ui/JoystickWidget.h"

#include "engine/world/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/ui/UISystem.h"

namespace engine {

void JoystickWidget::Drive(const Input& input, bool pressOnButton) {
    if (!input.pointerHeld || pressOnButton) {
        Release();
        return;
    }
    Vector2 finger = UISystem::ToReference(input.pointerPosition, input.screenSize, input.safeInsets);
    float value = 0;
    if (!shown_) {
        // A new touch (or one that began before the widget was shown) sets the base; movement counts
        // from the next frame.
        shown_ = true;
        base_ = finger;
        if (xRange <= 0)
            Log::Error("JoystickWidget on '" + gameObject().name + "': xRange must be above 0, is " +
                       std::to_string(xRange));
    } else if (xRange > 0) {
        // With xRange 1 on a screen 1080 pixels wide, 540 pixels make one unit, so moving 54
        // pixels in a frame gives 0.1.
        float pixelsPerUnit = input.screenSize.x / 2 / xRange;
        value = (input.pointerPosition.x - lastPointerX_) / pixelsPerUnit;
    }
    lastPointerX_ = input.pointerPosition.x;
    Vector2 reach = finger - base_;
    // A finger 200 units from the base with a knobRadius of 120 leaves the knob 120 units out in
    // the same direction.
    knob_ = reach.SqrMagnitude() > knobRadius * knobRadius ? base_ + reach.Normalized() * knobRadius : finger;
    if (Joystick* joystick = GetComponent<Joystick>()) joystick->SetHorizontal(value);
}

void JoystickWidget::Release() {
    if (!shown_) return;
    shown_ = false;
    knob_ = base_;
    if (Joystick* joystick = GetComponent<Joystick>()) joystick->SetHorizontal(0);
}

void JoystickWidget::OnEnable() { world().ui().Add(*this); }

void JoystickWidget::OnDisable() {
    world().ui().Remove(*this);
    // Without this the Joystick would keep the last value of a touch cut short by hiding the
    // widget.
    Release();
}

}  // namespace engine
