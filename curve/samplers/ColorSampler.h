#pragma once

#include <string>

#include "curve/samplers/SamplerPoint.h"
#include "curve/samplers/ValueSampler.h"
#include "engine/math/Color.h"

namespace Marrowby::Quillon {

class ColorSamplerPoint : public SamplerPoint<engine::Color, ColorSamplerPoint> {};

// The vertex colour profile; its constant starts as opaque white.
class ColorSampler : public ValueSampler<engine::Color, ColorSamplerPoint> {
public:
    ColorSampler(std::string label, Curve3DEditMode editMode);
    ColorSampler(const ColorSampler& source, bool createNewGuids, Curve3D* curve);

    // Each of r, g, b and a, with `t` clamped to [0, 1].
    engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) const override;
};

}  // namespace Marrowby::Quillon
