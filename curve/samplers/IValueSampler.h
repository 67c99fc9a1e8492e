#pragma once

namespace Marrowby::Quillon {

// A profile that can switch its keyframes off and answer one constant instead.
class IValueSampler {
public:
    virtual ~IValueSampler() = default;
    virtual bool UseKeyframes() const = 0;
    virtual void SetUseKeyframes(bool value) = 0;

protected:
    IValueSampler() = default;
    IValueSampler(const IValueSampler&) = default;
    IValueSampler& operator=(const IValueSampler&) = default;
};

}  // namespace Marrowby::Quillon
