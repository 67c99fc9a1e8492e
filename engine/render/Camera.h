#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

// A perspective view from the object's transform, looking along its forward axis with its up axis up.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1);
    // Width over height of the view, for the projection; the app keeps it in line with the screen.
    float aspect = 1080.0f / 1920.0f;
    // The screen in pixels, for the screen-point conversions.
    int pixelWidth = 1080;
    int pixelHeight = 1920;

    // Sets the pixel size and the aspect that follows from it.
    void SetScreenSize(int width, int height);

    // To clip space (OpenGL conventions, see Matrix4x4::Perspective); the second with another vertical field
    // of view, as a renderer that widens the view for a taller screen sees it, leaving the camera as it is.
    Matrix4x4 projectionMatrix() const { return projectionMatrix(fieldOfView); }
    Matrix4x4 projectionMatrix(float verticalFieldOfView) const;
    // World to view space: the inverse of the transform's position and rotation (its scale is ignored).
    Matrix4x4 worldToCameraMatrix() const;

    // Pixels from the bottom-left corner in x and y; z is the depth in world units in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const { return WorldToScreenPoint(world, fieldOfView); }
    Vector3 WorldToScreenPoint(const Vector3& world, float verticalFieldOfView) const;
    // The inverse: the world point at depth z behind the screen pixel (x, y).
    Vector3 ScreenToWorldPoint(const Vector3& screen) const {
        return ScreenToWorldPoint(screen, fieldOfView);
    }
    Vector3 ScreenToWorldPoint(const Vector3& screen, float verticalFieldOfView) const;
};

}  // namespace engine
