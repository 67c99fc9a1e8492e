/*
 * Computes layout on demand: ReferenceRect and ParentRect call each other up the ancestors until
 * no UIRect is left and the frame itself is the parent.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Rect UIRect::ParentRect(Vector2 frameSize) const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rect = t->gameObject().GetComponent<UIRect>()) return rect->ReferenceRect(frameSize);
    return {0, 0, frameSize.x, frameSize.y};
}

Rect UIRect::ReferenceRect(Vector2 frameSize) const {
    Rect parent = ParentRect(frameSize);
    if (fullScreen) return parent;
    // In a 1080 x 1920 parent, anchor (0.5, 1) and position (0, -100) put the pivot at (540,
    // 1820).
    Vector2 pivotAt =
        Vector2(parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height) + position;
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace engine
