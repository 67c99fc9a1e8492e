/*
 * Keeps the button listed with the world's UI from enable to disable.
 */
#include "engine/ui/Button.h"

#include "engine/world/World.h"

namespace engine {

void Button::OnEnable() { world().ui().Add(*this); }

void Button::OnDisable() { world().ui().Remove(*this); }

}  // namespace engine
