#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout of a widget in the portrait reference frame (origin bottom left, y up). The frame is
// REFERENCE_WIDTH units wide and at least REFERENCE_HEIGHT tall: as tall as the screen's shape gives (see
// UISystem). The rect is placed relative to the rect of the nearest ancestor that carries a UIRect, or to
// the whole frame when there is none. A fullScreen rect covers the whole screen, out to its edges and
// under its insets (a backdrop, a touch area), and lays its children out in its parent's rect.
class UIRect : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    Vector2 anchor{0.5f, 0.5f};  // point of the parent's rect, 0..1 on each axis from its bottom left
    Vector2 position;            // offset of the pivot from the anchor, reference units
    Vector2 size{100, 100};      // reference units
    Vector2 pivot{0.5f, 0.5f};   // point of this rect, 0..1 on each axis, that sits at anchor + position
    bool fullScreen = false;     // anchor, position, size and pivot then do not matter

    // This rect in a reference frame of frameSize units, as its children are laid out in it.
    Rect ReferenceRect(Vector2 frameSize) const;
    // The rect this one is laid out in: the nearest ancestor UIRect's, or the whole frame.
    Rect ParentRect(Vector2 frameSize) const;
};

}  // namespace engine
