#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A polyline through its positions, drawn as a band whose width runs from startWidth to endWidth, both
// times widthMultiplier.
class LineRenderer : public Component {
public:
    float widthMultiplier = 1;
    float startWidth = 1;
    float endWidth = 1;
    Color color = Color::white();
    // Positions in world space, or else in the object's local space.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New positions are at the origin; a smaller count drops the last ones.
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Sets the count too; the list keeps its room, so a path drawn every frame allocates nothing.
    void SetPositions(std::span<const Vector3> positions) {
        positions_.assign(positions.begin(), positions.end());
    }
    const std::vector<Vector3>& positions() const { return positions_; }

private:
    void CheckIndex(int index, const char* operation) const;

    std::vector<Vector3> positions_;
};

}  // namespace engine
