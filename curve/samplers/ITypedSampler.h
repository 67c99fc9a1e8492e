#pragma once

#include "curve/samplers/ISampler.h"

namespace Marrowby::Quillon {

// A profile whose keyframes hold values of one type.
template <class DataType>
class ITypedSampler : public ISampler {
public:
    // An independent copy of a keyframe value; a path value gets new identifiers when asked.
    virtual DataType CloneValue(const DataType& value, bool createNewGuids) const = 0;

protected:
    ITypedSampler() = default;
};

}  // namespace Marrowby::Quillon
