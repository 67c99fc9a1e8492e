#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A picture that stands in the world at its object's position (plus an offset), facing the camera, like
// the icons above the gates. It shrinks with distance as the things around it do.
class WorldImage : public Component {
public:
    std::string sprite;       // picture name
    Color color = Color::white();
    float worldHeight = 1;    // world units
    Vector3 offset;           // world units from the object's position

    Vector3 WorldPosition() const;
};

}  // namespace engine
