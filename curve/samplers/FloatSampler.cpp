/*
 * Blends float keyframe values, holds their limits, and turns an area under 1 / value into a
 * distance along the path. That search walks the keyframes in order, adding the trapezium of each
 * span until the target falls inside one, then solves that span for the exact distance. Neither
 * the blend nor the search applies the limits; Constrain does so when called.
 */
#include "curve/samplers/FloatSampler.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

namespace {

// Trapezium under the straight line between two points.
float AreaBeneathTwoPoints(float x1, float y1, float x2, float y2) {
    return (x2 - x1) * (y1 + y2) / 2;
}

// The offset from x1 at which the area under the line through (x1, y1) and (x2, y2) reaches `area`;
// it goes on along the same line past x2.
float FindDistanceOfArea(float area, float x1, float y1, float x2, float y2) {
    if (y1 == y2) return area / y1;
    // With slope m the area at offset d is y1 * d + m * d * d / 2, solved here for d. From (0, 1)
    // to (2, 3) with area 4, m is 1 and d = (sqrt(32 + 4) - 2) / 2 = 2. Equal heights would make m
    // zero, so they are divided out above.
    const float m = (y2 - y1) / (x2 - x1);
    return (std::sqrt(8 * m * area + (2 * y1) * (2 * y1)) - 2 * y1) / (2 * m);
}

// A stored file cannot hold an infinity, so the largest float stands for one in either direction.
void StoredLimit(engine::FieldVisitor& v, std::string_view name, float& limit) {
    constexpr float LARGEST = std::numeric_limits<float>::max();
    // Works on a copy, so writing leaves the live limit infinite.
    float stored = std::isinf(limit) ? std::copysign(LARGEST, limit) : limit;
    v.Field(name, stored);
    if (v.IsReading())
        limit = std::fabs(stored) >= LARGEST ? std::copysign(engine::Mathf::INF, stored) : stored;
}

}  // namespace

FloatSampler::FloatSampler(std::string label, float defaultValue, Curve3DEditMode editMode, float minValue_,
                           float maxValue_)
    : ValueSampler(std::move(label), editMode, defaultValue), minValue(minValue_), maxValue(maxValue_) {}

FloatSampler::FloatSampler(const FloatSampler& source, bool createNewGuids, Curve3D* curve)
    : ValueSampler(source, createNewGuids, curve), minValue(source.minValue), maxValue(source.maxValue) {}

float FloatSampler::Lerp(const float& a, const float& b, float t) const {
    return a + (b - a) * engine::Mathf::Clamp01(t);
}

float FloatSampler::Constrain(float f) const {
    return engine::Mathf::Clamp(f, minValue, maxValue);
}

float FloatSampler::GetDistanceByAreaUnderInverseCurve(float targetAreaUnderCurve, bool isClosedLoop,
                                                       float curveLength, const BezierCurve& curve) const {
    KeyframeList<FloatSamplerPoint> list = GetPoints(curve);
    const size_t n = list.size();
    // A constant size c has area d / c at distance d, so c = 2 and area 3 give 6.
    if (n == 0 || !_useKeyframes) return constValue * targetAreaUnderCurve;

    auto x = [&](size_t k) { return list[k].GetDistance(curve); };
    auto y = [&](size_t k) { return 1 / list[k].value; };
    const float target = targetAreaUnderCurve;
    float area = 0;
    float startValue = y(0);  // the inverse value at distance 0
    if (isClosedLoop) {
        // The seam span runs from the last keyframe through the start to the first. On a length of
        // 10 with those at 8 and 3, distance 0 lies 2 / 5 of the way.
        const float tail = curveLength - x(n - 1);
        startValue = engine::Mathf::Lerp(y(n - 1), y(0), tail / (x(0) + tail));
        area = AreaBeneathTwoPoints(0, startValue, x(0), y(0));
        if (target < area) return FindDistanceOfArea(target, 0, startValue, x(0), y(0));
    } else {
        // An open path holds the first keyframe's inverse value back to distance 0.
        area = x(0) * y(0);
        if (target < area) return target / y(0);
    }
    for (size_t k = 1; k < n; ++k) {
        const float span = AreaBeneathTwoPoints(x(k - 1), y(k - 1), x(k), y(k));
        // The target is never below `area` here, so a zero-length span between coinciding
        // keyframes is passed over, not divided by.
        if (target < area + span)
            return x(k - 1) + FindDistanceOfArea(target - area, x(k - 1), y(k - 1), x(k), y(k));
        area += span;
    }
    if (isClosedLoop)
        return x(n - 1) + FindDistanceOfArea(target - area, x(n - 1), y(n - 1), curveLength, startValue);
    return x(n - 1) + (target - area) / y(n - 1);
}

void FloatSampler::StoredFields(engine::FieldVisitor& v) {
    ValueSampler::StoredFields(v);
    StoredLimit(v, "minValue", minValue);
    StoredLimit(v, "maxValue", maxValue);
}

}  // namespace Marrowby::Quillon
