#pragma once

namespace Marrowby::Quillon {

// Whether splitting a segment reshapes the handles of its two end groups so the path keeps its shape.
enum class SplitInsertionNeighborModification { DoNotModifyNeighbors = 0, RetainCurveShape = 1 };

}  // namespace Marrowby::Quillon
