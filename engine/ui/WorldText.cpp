/*
 * Places a text in the world and projects its point through the camera set for it.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 WorldText::WorldPosition() const {
    return transform().position() + offset;
}

std::optional<Vector3> WorldText::ScreenPosition() const {
    Camera* cam = camera();
    if (!cam) return std::nullopt;
    Vector3 screen = cam->WorldToScreenPoint(WorldPosition());
    // At or behind the camera, x and y give no usable place to draw.
    if (screen.z <= 0) return std::nullopt;
    return screen;
}

}  // namespace engine
