#pragma once

#include "curve/samplers/ISamplerPoint.h"

namespace Marrowby::Quillon {

template <class DataType>
class ITypedSampler;

// A keyframe that holds a value of one type.
template <class DataType>
class ITypedSamplerPoint : public ISamplerPoint {
public:
    virtual const DataType& Value() const = 0;
    virtual void SetValue(DataType value) = 0;
    virtual ITypedSampler<DataType>* Owner() const = 0;

protected:
    ITypedSamplerPoint() = default;
};

}  // namespace Marrowby::Quillon
