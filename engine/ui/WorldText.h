#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

// A text panel that stands in the world at its object's position (plus an offset) and is drawn where
// the camera sees that point, like the numbers above the gates.
class WorldText : public Component {
public:
    std::string text;
    float fontSize = 48;     // pixels at the reference screen height
    float worldHeight = 0;   // when above 0: the text's height in world units, so it shrinks with distance
    Color color = Color::white();
    Vector3 offset;  // world units from the object's position

    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const { return camera_.Get(); }

    Vector3 WorldPosition() const;
    // Pixels from the bottom left in x and y, depth in front of the camera in z. Empty without a camera
    // (or once it is destroyed) and when the point is not in front of it.
    std::optional<Vector3> ScreenPosition() const;

private:
    Ref<Camera> camera_;
};

}  // namespace engine
