#include "curve/geometry/Segment.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"

namespace Marrowby::Quillon {

using engine::Vector3;

Segment::Segment(const BezierCurve& owner, int segmentIndex, bool isLastSegment) {
    Recalculate(owner, segmentIndex, isLastSegment);
}

void Segment::Recalculate(const BezierCurve& owner, int segmentIndex, bool /*isLastSegment*/) {
    samples.clear();
    const int last = owner.RequireOwner("sample a segment").samplesPerSegment - 1;
    samples.reserve(last > 0 ? last + 1 : 1);

    // Read once: every sample of the segment is evaluated from the same four points.
    const std::array<Vector3, 4> controlPoints = owner.GetSegmentControlPoints(segmentIndex);
    Vector3 previous = BezierCurve::PositionOnSegment(controlPoints, 0);
    AddLength(segmentIndex, 0, 0, previous, BezierCurve::TangentOnSegment(controlPoints, 0));
    float distance = 0;
    for (int i = 1; i <= last; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(last);
        Vector3 position = BezierCurve::PositionOnSegment(controlPoints, t);
        distance += Vector3::Distance(previous, position);
        AddLength(segmentIndex, t, distance, position, BezierCurve::TangentOnSegment(controlPoints, t));
        previous = position;
    }
    length = distance;
    spans = static_cast<float>(samples.size() - 1);
    spansPerLength = spans / length;
}

void Segment::AddLength(int segmentIndex, float time, float length_, Vector3 position, Vector3 tangent) {
    samples.emplace_back(time, length_, position, segmentIndex, tangent);
}

void Segment::ThrowOutOfBounds() {
    throw std::invalid_argument("Length out of bounds");
}

void Segment::ThrowNoPointAtZero() {
    throw std::runtime_error("Should always have a point at 0.0");
}

}  // namespace Marrowby::Quillon
