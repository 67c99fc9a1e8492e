/*
 * Converts between world space and screen pixels for a perspective view. WorldToScreenPoint goes
 * through the view and projection matrices, while ScreenToWorldPoint works back from the field of
 * view without inverting a matrix. Both rely on the aspect and the pixel size agreeing, which
 * SetScreenSize ensures by setting them together.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

void Camera::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Camera::SetScreenSize: the size must be positive, got " +
                                    std::to_string(width) + " x " + std::to_string(height));
    pixelWidth = width;
    pixelHeight = height;
    // The casts come before the division; as integers, 1080 / 1920 would be 0.
    aspect = static_cast<float>(width) / static_cast<float>(height);
}

Matrix4x4 Camera::projectionMatrix(float verticalFieldOfView) const {
    return Matrix4x4::Perspective(verticalFieldOfView, aspect, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).Inverse();
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float verticalFieldOfView) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix(verticalFieldOfView) * Vector4(view, 1);
    float x = clip.x / clip.w, y = clip.y / clip.w;
    // Maps -1..1 to pixels: x = 0 on a width of 1080 gives 540. The view depth is returned, as
    // ScreenToWorldPoint expects it.
    return {(x + 1) * 0.5f * static_cast<float>(pixelWidth), (y + 1) * 0.5f * static_cast<float>(pixelHeight),
            view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, float verticalFieldOfView) const {
    // Half the view's height at that depth: 90 degrees at depth 10 gives 10.
    float halfHeight = std::tan(verticalFieldOfView * 0.5f * Mathf::DEG2RAD) * screen.z;
    float x = (screen.x / static_cast<float>(pixelWidth) * 2 - 1) * halfHeight * aspect;
    float y = (screen.y / static_cast<float>(pixelHeight) * 2 - 1) * halfHeight;
    const Transform& t = transform();
    return t.position() + t.rotation() * Vector3(x, y, screen.z);
}

}  // namespace engine
