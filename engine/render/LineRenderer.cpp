/*
 * Keeps the list of points of a line and guards access to it. The indexed getter and setter both
 * pass through CheckIndex, which names the calling operation in its error.
 */
#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Checked before the cast, which would turn a negative count into a huge size.
    if (count < 0)
        throw std::invalid_argument("LineRenderer::SetPositionCount: the count must be >= 0, got " +
                                    std::to_string(count));
    positions_.resize(static_cast<size_t>(count));
}

void LineRenderer::CheckIndex(int index, const char* operation) const {
    // With 3 positions the last valid index is 2; an empty line has none.
    if (index < 0 || index >= positionCount())
        throw std::out_of_range(std::string("LineRenderer::") + operation + ": index " +
                                std::to_string(index) + " out of range [0, " +
                                std::to_string(positionCount()) + ")");
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    CheckIndex(index, "SetPosition");
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, "GetPosition");
    return positions_[static_cast<size_t>(index)];
}

}  // namespace engine
