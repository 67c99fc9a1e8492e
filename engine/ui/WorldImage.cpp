/*
 * Places a picture by adding an offset along the world's axes.
 */
#include "engine/ui/WorldImage.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 WorldImage::WorldPosition() const {
    return transform().position() + offset;
}

}  // namespace engine
