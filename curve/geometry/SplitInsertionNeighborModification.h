#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// Whether splitting a segment reshapes the handles of its two end groups so the path keeps its shape.
enum class SplitInsertionNeighborModification { DoNotModifyNeighbors = 0, RetainCurveShape = 1 };
constexpr engine::StoredRange StoredValues(SplitInsertionNeighborModification) {
    return {0, 1};
}

}  // namespace Marrowby::Quillon
