/*
 * Converts between reference units and screen pixels, and turns the frame's pointer into button
 * clicks and joystick movement. The conversions share one scale and one origin, so ToReference
 * undoes ToScreen for a point. Update finds the button under the pointer, settles press and
 * release, then drives the joystick widgets with the outcome. Widgets are listed as plain
 * pointers, so they must be removed before they are destroyed.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/ui/UIRect.h"
#include "engine/world/World.h"

namespace engine {

namespace {

// Insets that leave no room are ignored: the whole screen is better than none.
Rect SafeArea(Vector2 screenSize, const Insets& safe) {
    Rect area{safe.left, safe.bottom, screenSize.x - safe.left - safe.right,
              screenSize.y - safe.bottom - safe.top};
    // Negating the test for positive sizes sends a NaN size to the whole screen too.
    if (!(area.width > 0 && area.height > 0)) return {0, 0, screenSize.x, screenSize.y};
    return area;
}

// Where the frame's origin lies on the screen, pixels.
Vector2 FrameOrigin(Vector2 screenSize, const Insets& safe) {
    Rect area = SafeArea(screenSize, safe);
    float scale = UISystem::ScaleFor(screenSize, safe);
    // A 1920 x 1080 screen without insets has scale 0.5625: the frame is 607.5 pixels wide and
    // starts at x = 656.25.
    return {area.x + (area.width - UIRect::REFERENCE_WIDTH * scale) * 0.5f, area.y};
}

}  // namespace

float UISystem::ScaleFor(Vector2 screenSize, const Insets& safe) {
    Rect area = SafeArea(screenSize, safe);
    // The smaller ratio wins, so that the frame overflows on neither axis.
    return std::min(area.width / UIRect::REFERENCE_WIDTH, area.height / UIRect::REFERENCE_HEIGHT);
}

Vector2 UISystem::FrameSize(Vector2 screenSize, const Insets& safe) {
    // Without insets, 1080 x 2400 pixels give scale 1 and a height of 2400; 1920 x 1080 pixels
    // give 1080 / 0.5625 = 1920.
    return {UIRect::REFERENCE_WIDTH, SafeArea(screenSize, safe).height / ScaleFor(screenSize, safe)};
}

Vector2 UISystem::ToScreen(Vector2 referencePoint, Vector2 screenSize, const Insets& safe) {
    return referencePoint * ScaleFor(screenSize, safe) + FrameOrigin(screenSize, safe);
}

Vector2 UISystem::ToReference(Vector2 screenPoint, Vector2 screenSize, const Insets& safe) {
    return (screenPoint - FrameOrigin(screenSize, safe)) / ScaleFor(screenSize, safe);
}

Rect UISystem::ToScreen(const Rect& referenceRect, Vector2 screenSize, const Insets& safe) {
    float scale = ScaleFor(screenSize, safe);
    Vector2 corner = ToScreen(referenceRect.min(), screenSize, safe);
    return {corner.x, corner.y, referenceRect.width * scale, referenceRect.height * scale};
}

Rect UISystem::ScreenRect(const UIRect& rect, Vector2 screenSize, const Insets& safe) {
    // Taken before the layout, since ReferenceRect answers a fullScreen rect with its parent's
    // rect, which may be smaller than the screen.
    if (rect.fullScreen) return {0, 0, screenSize.x, screenSize.y};
    return ToScreen(rect.ReferenceRect(FrameSize(screenSize, safe)), screenSize, safe);
}

namespace {

template <class T>
void Insert(std::vector<T*>& list, T& item) {
    // The list stays sorted by instance id, which gives creation order however often widgets are
    // hidden and shown again. Adding a listed widget changes nothing.
    auto at = std::lower_bound(list.begin(), list.end(), &item, [](const T* a, const T* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == list.end() || *at != &item) list.insert(at, &item);
}

}  // namespace

void UISystem::Add(Button& button) {
    Insert(buttons_, button);
}
void UISystem::Remove(Button& button) {
    std::erase(buttons_, &button);
}
void UISystem::Add(JoystickWidget& widget) {
    Insert(joysticks_, widget);
}
void UISystem::Remove(JoystickWidget& widget) {
    std::erase(joysticks_, &widget);
}

Button* UISystem::ButtonAt(Vector2 screenPoint, Vector2 screenSize, const Insets& safe) const {
    Button* top = nullptr;
    for (Button* button : buttons_) {
        if (!button->isActiveAndEnabled()) continue;
        auto* rect = button->GetComponent<UIRect>();
        // The loop goes on after a hit, so that a later button in the list replaces an earlier one
        // beneath it.
        if (rect && ScreenRect(*rect, screenSize, safe).Contains(screenPoint)) top = button;
    }
    return top;
}

void UISystem::Update(World& world) {
    const Input& input = world.input();
    if (!(input.screenSize.x > 0 && input.screenSize.y > 0)) {
        if (!reportedBadScreen_)
            Log::Error("UISystem: the input's screen size must be positive, is " +
                       std::to_string(input.screenSize.x) + " x " + std::to_string(input.screenSize.y) +
                       "; no widget takes the pointer");
        reportedBadScreen_ = true;
        return;
    }
    reportedBadScreen_ = false;

    Button* over = ButtonAt(input.pointerPosition, input.screenSize, input.safeInsets);
    overButton_ = over != nullptr;
    if (input.pointerPressed) {
        // A button that is not pressable still claims the press, which keeps the joysticks out of
        // it, but is not remembered for a click.
        pressOnButton_ = over != nullptr;
        pressed_ = over && over->IsPressable() ? over : nullptr;
    } else if (!input.pointerHeld && !input.pointerReleased) {
        // The claim outlasts the frame of the release, so that code reading PointerOverButton then
        // still sees the press as the button's. It ends on the first frame without pointer
        // activity.
        pressOnButton_ = false;
    }
    if (input.pointerReleased) {
        Button* clicked = pressed_.Get();
        pressed_ = nullptr;
        // A click needs press and release over the same button, still pressable at the release.
        // Both may fall in one frame, as the press is handled first.
        if (clicked && clicked == over && clicked->IsPressable())
            RunHook(*clicked, "onClick", [&] { clicked->onClick.Raise(); });
    }

    // A copy: a widget's hooks may show or hide widgets.
    std::vector<JoystickWidget*> joysticks = joysticks_;
    // Driven after the press is settled, so that a press landing on a button this frame does not
    // open a joystick.
    for (JoystickWidget* widget : joysticks) widget->Drive(input, pressOnButton_);
}

}  // namespace engine
