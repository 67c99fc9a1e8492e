#pragma once

// The plain forms of the path queries: linear scans over the segments and samples, control points read
// through the virtual index, every segment searched for closest points. They are kept as the reference
// that the searched forms are compared with, in the tests and in the benchmarks' ratios.

#include "curve/geometry/BezierCurve.h"
#include "curve/mesh/TransformBlob.h"
#include "curve/samplers/FloatSampler.h"
#include "engine/math/Vector3.h"

namespace plain {

using Marrowby::Quillon::BezierCurve;
using Marrowby::Quillon::PointOnCurve;

PointOnCurve PointAtDistance(const BezierCurve& path, float distance, bool needsTangent);
float DistanceAtSegmentIndexAndTime(const BezierCurve& path, int segmentIndex, float time);
void ClosestPoint(const BezierCurve& path, engine::Vector3 point, int& segmentIndex, float& time);
void ClosestPointToLine(const BezierCurve& path, engine::Vector3 lineStart, engine::Vector3 lineEnd,
                        int& segmentIndex, float& time, const Marrowby::Quillon::TransformBlob* blob);
float ValueAtDistance(const Marrowby::Quillon::FloatSampler& sampler, float distance, const BezierCurve& path,
                      bool useCachedDistance);

}  // namespace plain
