#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class World;
class Button;
class JoystickWidget;
class UIRect;

// Maps the portrait reference frame onto the screen and resolves the pointer for the widgets once per
// frame, before the updates: button clicks first, then the joystick widgets. The frame lies inside the
// screen's safe area, scaled uniformly so that REFERENCE_WIDTH x REFERENCE_HEIGHT units fit it: widgets keep
// their size and shape on any screen. On a screen taller than 9:16 the frame grows taller, so that what
// is anchored to the top or the bottom sits at the real edge; on a wider one it keeps its 9:16 shape,
// centred across, over the game's 9:16 view.
class UISystem {
public:
    static float ScaleFor(Vector2 screenSize, const Insets& safe = {});
    // The frame's size in reference units: REFERENCE_WIDTH wide, at least REFERENCE_HEIGHT tall.
    static Vector2 FrameSize(Vector2 screenSize, const Insets& safe = {});
    static Vector2 ToScreen(Vector2 referencePoint, Vector2 screenSize, const Insets& safe = {});
    static Vector2 ToReference(Vector2 screenPoint, Vector2 screenSize, const Insets& safe = {});
    static Rect ToScreen(const Rect& referenceRect, Vector2 screenSize, const Insets& safe = {});
    // The rect of a widget in screen pixels; a fullScreen one is the whole screen.
    static Rect ScreenRect(const UIRect& rect, Vector2 screenSize, const Insets& safe = {});

    // One frame of the world's input. A button without a UIRect has no place on screen and takes no press.
    void Update(World& world);

    // The pointer is over a shown button this frame, or the press in progress began on one; hold-to-run
    // ignores such presses. A shown button that is not interactable still takes the press.
    bool PointerOverButton() const { return overButton_ || pressOnButton_; }

    // The shown widgets, kept by their own OnEnable and OnDisable.
    void Add(Button& button);
    void Remove(Button& button);
    void Add(JoystickWidget& widget);
    void Remove(JoystickWidget& widget);

private:
    // The topmost (last created) shown button whose rect holds the point.
    Button* ButtonAt(Vector2 screenPoint, Vector2 screenSize, const Insets& safe) const;

    std::vector<Button*> buttons_;  // in creation order
    std::vector<JoystickWidget*> joysticks_;
    Ref<Button> pressed_;  // the button the press in progress began on
    bool pressOnButton_ = false;
    bool overButton_ = false;
    bool reportedBadScreen_ = false;  // once per spell of a bad screen size
};

}  // namespace engine
