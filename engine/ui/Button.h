#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// A press target over its object's UIRect. The UISystem raises onClick when the pointer goes down and
// comes up again inside the rect while the button is shown (active and enabled) and interactable.
class Button : public Component {
public:
    Event<> onClick;
    bool interactable = true;

    // Shown and interactable: a press on it now would count.
    bool IsPressable() const { return interactable && isActiveAndEnabled(); }

    // Shown buttons are known to the world's UI, so it never searches the scene for them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
