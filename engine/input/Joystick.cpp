/*
 * Limits the horizontal value when it is set: 1.5 becomes 1.
 */
#include "engine/input/Joystick.h"

#include "engine/math/Mathf.h"

namespace engine {

void Joystick::SetHorizontal(float value) { horizontal_ = Mathf::Clamp(value, -1.0f, 1.0f); }

}  // namespace engine
