#pragma once

#include "curve/samplers/IValueSampler.h"

namespace Marrowby::Quillon {

// The constant of a value profile.
template <class DataType>
class ITypedValueSampler : public IValueSampler {
public:
    virtual const DataType& ConstValue() const = 0;
    virtual void SetConstValue(DataType value) = 0;

protected:
    ITypedValueSampler() = default;
};

}  // namespace Marrowby::Quillon
