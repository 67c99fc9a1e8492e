#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// How the reference vector of a path is carried from sample to sample when no lock mode fixes it.
enum class CurveNormalGenerationMode {
    MinimumDistance = 0,  // rotation-minimising frame
    BiasTowardsUp = 1,
    BiasTowardsRight = 2,
    BiasTowardsForward = 3,
};
constexpr engine::StoredRange StoredValues(CurveNormalGenerationMode) {
    return {0, 3};
}

}  // namespace Marrowby::Quillon
