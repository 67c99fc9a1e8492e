#include "engine/ui/UIRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Rect UIRect::ParentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rect = t->gameObject().GetComponent<UIRect>()) return rect->ReferenceRect();
    return {0, 0, ReferenceWidth, ReferenceHeight};
}

Rect UIRect::ReferenceRect() const {
    Rect parent = ParentRect();
    Vector2 pivotAt =
        Vector2(parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height) + position;
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace engine
