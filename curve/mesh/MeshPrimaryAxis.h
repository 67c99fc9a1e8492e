#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// The axis of a tile mesh that runs along the path; Auto takes its longest axis.
enum class MeshPrimaryAxis { Auto = 0, x = 1, y = 2, z = 3 };
constexpr engine::StoredRange StoredValues(MeshPrimaryAxis) {
    return {0, 3};
}

}  // namespace Marrowby::Quillon
