#pragma once

namespace Marrowby::Quillon {

// Which of a group's three control points; the value is the offset from the group's position in
// virtual-index space.
enum class PointGroupIndex { LeftTangent = -1, Position = 0, RightTangent = 1 };

}  // namespace Marrowby::Quillon
