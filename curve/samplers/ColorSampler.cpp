/*
 * Supplies the colour-specific parts of a value sampler: the starting constant and a linear blend
 * of the four channels.
 */
#include "curve/samplers/ColorSampler.h"

#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Color;

ColorSampler::ColorSampler(std::string label, Curve3DEditMode editMode)
    : ValueSampler(std::move(label), editMode, Color::white()) {}

ColorSampler::ColorSampler(const ColorSampler& source, bool createNewGuids, Curve3D* curve)
    : ValueSampler(source, createNewGuids, curve) {}

Color ColorSampler::Lerp(const Color& a, const Color& b, float t) const {
    // Clamping prevents extrapolation: t = 1.5 gives b, not a channel value beyond it.
    t = engine::Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace Marrowby::Quillon
