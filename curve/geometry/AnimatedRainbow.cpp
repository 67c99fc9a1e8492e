/*
 * Recolours a curve over time. OnCreate replaces the colour points once with keyframes spread
 * along the path; OnUpdate then keeps that layout and rewrites just the values, from each
 * keyframe's distance and the level time, before it requests a mesh. With no curve set, both do
 * nothing.
 */
#include "curve/geometry/AnimatedRainbow.h"

#include <cmath>

#include "curve/geometry/Utils.h"
#include "engine/world/World.h"

namespace Marrowby::Quillon {

using engine::Color;

namespace {

// Full saturation and value: the six-sector hue wheel.
Color Hue(float hue) {
    // A hue of 0.5 gives h = 3, so sector 3 with rising 0 and falling 1, which is cyan. The % 6
    // brings a hue of exactly 1 back to red.
    const float h = hue * 6;
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float rising = h - std::floor(h);
    const float falling = 1 - rising;
    switch (sector) {
        case 0:
            return {1, rising, 0, 1};
        case 1:
            return {falling, 1, 0, 1};
        case 2:
            return {0, 1, rising, 1};
        case 3:
            return {0, falling, 1, 1};
        case 4:
            return {rising, 0, 1, 1};
        default:
            return {1, 0, falling, 1};
    }
}

}  // namespace

void AnimatedRainbow::OnCreate() {
    if (!curve) return;
    ColorSampler& colors = *curve->colorSampler;
    const BezierCurve& path = *curve->positionCurve;
    colors._useKeyframes = true;
    colors.points.clear();
    colors.RecalculateOpenCurveOnlyPoints(path);
    const float pathLength = path.GetLength();
    // Dividing by the count less one puts the first keyframe at 0 and the last at the full length;
    // a count of 1 would divide by zero.
    for (int i = 0; i < colorPointCount; ++i)
        colors.InsertPointAtDistance(
            pathLength * static_cast<float>(i) / static_cast<float>(colorPointCount - 1), path);
    colors.Sort(path);
}

void AnimatedRainbow::OnUpdate() {
    if (!curve) return;
    const BezierCurve& path = *curve->positionCurve;
    const float pathLength = path.GetLength();
    const float time = world().time().timeSinceLevelLoad;
    for (auto& point : curve->colorSampler->points)
        point->value = Hue(Utils::ModFloat(point->GetDistance(path) * length / pathLength + time * speed, 1));
    curve->RequestMeshUpdate();
}

void AnimatedRainbow::StoredFields(engine::FieldVisitor& v) {
    v.Bounded("colorPointCount", colorPointCount, {2, 1000});
    v.Field("length", length);
    v.Field("speed", speed);
}

}  // namespace Marrowby::Quillon
