#pragma once

namespace Marrowby::Quillon {

// How the reference vector of a path is carried from sample to sample when no lock mode fixes it.
enum class CurveNormalGenerationMode {
    MinimumDistance = 0,  // rotation-minimising frame
    BiasTowardsUp = 1,
    BiasTowardsRight = 2,
    BiasTowardsForward = 3,
};

}  // namespace Marrowby::Quillon
