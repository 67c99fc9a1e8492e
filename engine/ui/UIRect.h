#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout of a widget in the portrait reference frame (ReferenceWidth x ReferenceHeight units, origin
// bottom left, y up). The rect is placed relative to the rect of the nearest ancestor that carries a
// UIRect, or to the whole frame when there is none.
class UIRect : public Component {
public:
    static constexpr float ReferenceWidth = 1080;
    static constexpr float ReferenceHeight = 1920;

    Vector2 anchor{0.5f, 0.5f};  // point of the parent's rect, 0..1 on each axis from its bottom left
    Vector2 position;            // offset of the pivot from the anchor, reference units
    Vector2 size{100, 100};      // reference units
    Vector2 pivot{0.5f, 0.5f};   // point of this rect, 0..1 on each axis, that sits at anchor + position

    // This rect in the reference frame.
    Rect ReferenceRect() const;
    // The rect this one is laid out in: the nearest ancestor UIRect's, or the whole frame.
    Rect ParentRect() const;
};

}  // namespace engine
