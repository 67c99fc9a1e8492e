// The searched path queries against the plain scans they replace, on random paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "bench/reference/PlainCurveQueries.h"
#include "curve/geometry/ClosestPointOnCurve.h"
#include "curve/geometry/ClosestPointOnCurveToLine.h"
#include "curve/geometry/DimensionLockMode.h"
#include "curve/geometry/UpperBound.h"
#include "curve/mesh/TransformBlob.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "tests/curve/PathBuilder.h"

namespace {

using namespace curve_test;
using Marrowby::Quillon::ClosestPointOnCurve;
using Marrowby::Quillon::ClosestPointOnCurveToLine;
using Marrowby::Quillon::DimensionLockMode;
using Marrowby::Quillon::PointOnCurve;

// Stricter than == in that 0 and -0 differ, and wider in that a value that is not a number equals
// itself when the bits agree. The random paths contain degenerate spots where such values can turn
// up.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// Random corners with random handles; some paths closed, some locked flat, some sampled coarsely, and
// some with zero-length handles and repeated corners, which give zero tangents and empty segments.
struct RandomPath {
    Curve3D curve;
    // Points into the curve above, so a RandomPath has to outlive the references that the tests
    // take from it.
    BezierCurve* path = nullptr;

    // The seed fixes the whole path, which is why failure messages print it. The distributions and
    // the order in which the three coordinates are drawn are left to the compiler and library, so
    // a seed may give another path on another platform.
    explicit RandomPath(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> coordinate(-30, 30);
        std::uniform_real_distribution<float> handle(-6, 6);
        auto vector = [&](auto& d) { return Vector3(d(random), d(random), d(random)); };
        // Between 2 and 31 groups; two is the fewest that make a segment.
        const int groups = 2 + static_cast<int>(random() % 30);
        std::vector<GroupPoints> points;
        for (int i = 0; i < groups; ++i) {
            // About one corner in nine repeats the one before it. The first cannot, as there is
            // nothing to repeat yet.
            Vector3 p = (i > 0 && random() % 9 == 0) ? points.back().position : vector(coordinate);
            bool flat = random() % 7 == 0;
            points.push_back({p, flat ? p : p + vector(handle), flat ? p : p + vector(handle)});
        }
        // A quarter of the paths get only 2 to 9 samples per segment. Set before the build so that
        // the path is sampled with it.
        curve.samplesPerSegment = random() % 4 == 0 ? 2 + static_cast<int>(random() % 8) : 50;
        path = &BuildPath(curve, points, random() % 3 == 0);
        // The lock is set on the finished path, so it must be recalculated for the samples'
        // references to follow it.
        if (random() % 4 == 0) {
            path->dimensionLockMode = DimensionLockMode::y;
            path->Recalculate();
        }
    }
};

// From any guess, also outside the range, the search stops where std::upper_bound does: on runs of
// equal keys (empty spans), before the first key, at the last and past it.
TEST(SearchedQueries, SteppingFromAGuessFindsTheUpperBound) {
    // Runs of equal keys are the hard part, since the answer lies past the whole run: for value 1
    // it is index 4 (key 2.5), for value 4 index 7 (key 7).
    const std::vector<float> keys = {0, 1, 1, 1, 2.5f, 4, 4, 7};
    auto key = [](float k) { return k; };
    for (float value : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 4.0f, 6.9f, 7.0f, 8.0f}) {
        const auto expected = std::upper_bound(keys.begin(), keys.end(), value);
        // Guesses run from -2 to 10 for eight keys, so the search has to bring a guess into range
        // before it reads a key.
        for (std::ptrdiff_t guess = -2; guess <= static_cast<std::ptrdiff_t>(keys.size()) + 2; ++guess)
            EXPECT_EQ(Marrowby::Quillon::UpperBoundNear(keys.begin(), keys.end(), guess, value, key),
                      expected)
                << "value " << value << " guess " << guess;
    }
    // No comparison with such a value is true, so no key counts as greater and the search must
    // finish at the end, as std::upper_bound would.
    EXPECT_EQ(Marrowby::Quillon::UpperBoundNear(keys.begin(), keys.end(), 3, std::nanf(""), key), keys.end());
    const std::vector<float> none;
    // With no keys even guess 0 is out of range; the end must come back without a key being read.
    EXPECT_EQ(Marrowby::Quillon::UpperBoundNear(none.begin(), none.end(), 0, 1.0f, key), none.end());
}

TEST(SearchedQueries, PointAtDistanceMatchesTheScan) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomPath random(seed);
        const BezierCurve& path = *random.path;
        const float length = path.GetLength();
        const float firstLength = path.segments.front().length;
        std::mt19937 pick(seed);
        // Reaches a fifth of the length beyond both ends, where the query has to settle on an end
        // of the path.
        std::uniform_real_distribution<float> along(-0.2f * length, 1.2f * length);
        std::vector<float> distances = {0, length, -1, length + 1, firstLength, firstLength * 0.5f};
        // Distances exactly on a joint, where a search and a scan could easily choose different
        // sides.
        for (const auto& segment : path.segments) distances.push_back(segment.cummulativeLength);
        for (int i = 0; i < 300; ++i) distances.push_back(along(pick));
        for (float d : distances) {
            for (bool tangent : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "seed " << seed << " distance " << d);
                const PointOnCurve fast = path.GetPointAtDistance(d, tangent);
                // The variable does not hide the namespace of the same name: before :: only
                // namespaces, types and templates are looked up.
                const PointOnCurve plain = plain::PointAtDistance(path, d, tangent);
                // Within the first segment both take the same steps, so the same bits.
                if (plain.segmentIndex == 0 && fast.segmentIndex == 0) {
                    EXPECT_TRUE(SameBits(fast.time, plain.time) && SameBits(fast.position, plain.position) &&
                                SameBits(fast.tangent, plain.tangent) &&
                                SameBits(fast.reference, plain.reference));
                    continue;
                }
                // Elsewhere the remainder is one subtraction of the segment's start rather than one per
                // segment before it: the same point up to the rounding of the sums.
                const float tolerance = 1e-5f * (length + 60);
                EXPECT_NEAR(fast.distanceFromStartOfCurve, plain.distanceFromStartOfCurve, tolerance);
                EXPECT_VEC_NEAR(fast.position, plain.position, 20 * tolerance);
                // Close to a joint, rounding can put one result at the end of a segment and the
                // other at the start of the next. The times would then be near 1 and near 0 for
                // the same place, so they are compared only within one segment.
                if (fast.segmentIndex == plain.segmentIndex) {
                    EXPECT_NEAR(fast.time, plain.time, 1e-3f);
                }
            }
        }
    }
}

// The frame step in one-coordinate-at-a-time Vector3 arithmetic: what the step in lanes must give.
Vector3 ReferenceInVector3s(const PointOnCurve& previous, Vector3 previousReference,
                            const PointOnCurve& point, const BezierCurve& path) {
    // At a joint there is no step to reflect across, so the reference is carried over without
    // being projected onto the new tangent.
    if (point.position == previous.position) return previousReference.Normalized();
    Vector3 direction;
    // A locked dimension or a bias supplies the direction itself; the previous reference then
    // plays no part.
    if (auto fixed = path.FixedReferenceDirection()) {
        direction = *fixed;
    } else {
        const Vector3 d1 = point.position - previous.position, t0 = previous.tangent.Normalized(),
                      t1 = point.tangent.Normalized();
        const float c1 = Vector3::Dot(d1, d1);
        // First reflection, across the plane halfway between the two points, applied to both the
        // reference and the tangent. The factors must stay in this order: the comparison is by
        // bits, and regrouping the product would round differently.
        const Vector3 rL = previousReference - (2.0f / c1) * Vector3::Dot(d1, previousReference) * d1;
        const Vector3 tL = t0 - (2.0f / c1) * Vector3::Dot(d1, t0) * d1;
        // Second reflection, which takes the reflected tangent onto the new one and the reference
        // along with it. If the two are already equal, c2 is zero and the division leaves no
        // usable number; the tested step has to end with the same bits in that case too.
        const Vector3 d2 = t1 - tL;
        const float c2 = Vector3::Dot(d2, d2);
        direction = rL - (2.0f / c2) * Vector3::Dot(d2, rL) * d2;
    }
    // Removes the part along the tangent, so that the reference stands across the path.
    return Vector3::ProjectOnPlane(direction, point.tangent).Normalized();
}

// Every sample of random paths stepped from the one before it, in every normal mode, with raw and unit
// tangents, zero ones, joints and a tangent reflected onto itself (no number).
TEST(SearchedQueries, TheFrameStepIsVector3ArithmeticBitForBit) {
    std::mt19937 pick(5);
    std::uniform_real_distribution<float> coordinate(-3, 3);
    auto vector = [&] { return Vector3(coordinate(pick), coordinate(pick), coordinate(pick)); };
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RandomPath random(seed);
        BezierCurve& path = *random.path;
        const std::vector<PointOnCurve*> samples = path.GetSamplePoints();
        // On an unlocked path the first mode goes through the two reflections and the second
        // through the fixed direction.
        for (auto mode : {Marrowby::Quillon::CurveNormalGenerationMode::MinimumDistance,
                          Marrowby::Quillon::CurveNormalGenerationMode::BiasTowardsForward}) {
            // The path is not recalculated: the samples stay as they were built, and the mode only
            // steers the single steps below.
            path.normalGenerationMode = mode;
            for (size_t k = 0; k + 1 < samples.size(); ++k) {
                const PointOnCurve& previous = *samples[k];
                // A copy, because the variants below alter it while the path's own sample is still
                // needed as the previous one of the next step.
                PointOnCurve point = *samples[k + 1];
                // Variant 0 leaves the sample as it is, which covers the ordinary step.
                const int variant = static_cast<int>(pick() % 5);
                if (variant == 1) point.tangent = vector();
                if (variant == 2) point.tangent = Vector3::zero();
                if (variant == 3) point.position = previous.position;
                // With step and tangent both (1, 0, 0), the first reflection gives (-1, 0, 0),
                // which is already the new tangent, so the second has nothing to reflect across.
                if (variant == 4) point.tangent = -previous.tangent;  // reflected onto itself on a straight
                // Every other step starts from a random vector, neither of unit length nor across
                // the path, so the step cannot rely on a tidy input.
                const Vector3 previousReference = k % 2 ? previous.reference : vector();
                point.CalculateReference(previous, previousReference, path);
                EXPECT_TRUE(
                    SameBits(point.reference, ReferenceInVector3s(previous, previousReference, point, path)))
                    << "seed " << seed << " sample " << k << " variant " << variant;
            }
        }
    }
}

// No tolerance here, in contrast to the point queries past the first segment: the stored lengths
// must lead to the very sum that the scan builds up.
TEST(SearchedQueries, DistanceAtSegmentIndexAndTimeIsTheScansBitForBit) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomPath random(seed);
        const BezierCurve& path = *random.path;
        std::mt19937 pick(seed);
        for (int s = 0; s < path.NumSegments(); ++s)
            for (float t : {0.0f, 1.0f, std::uniform_real_distribution<float>(0, 1)(pick), 0.5f})
                EXPECT_TRUE(SameBits(path.GetDistanceAtSegmentIndexAndTime(s, t),
                                     plain::DistanceAtSegmentIndexAndTime(path, s, t)))
                    << "seed " << seed << " segment " << s << " time " << t;
        if (!path.isClosedLoop) {
            // On an open path the index one past the last segment, at time 0, stands for the final
            // group and so for the whole length. A loop has no such group, so it is left out.
            EXPECT_EQ(path.GetDistanceAtSegmentIndexAndTime(path.NumSegments(), 0), path.GetLength());
        }
    }
}

TEST(SearchedQueries, ClosestPointsAreThoseOfTheFullSearch) {
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Turned");
    object.transform().SetPosition({3, -2, 7});
    object.transform().SetRotation(engine::Quaternion::Euler(20, 70, -10));
    object.transform().SetLocalScale({2, 0.5f, 1});
    const Marrowby::Quillon::TransformBlob blob(object.transform(), std::nullopt, nullptr);

    for (unsigned seed = 1; seed <= 30; ++seed) {
        RandomPath random(seed);
        const BezierCurve& path = *random.path;
        std::mt19937 pick(seed);
        std::uniform_real_distribution<float> near(-40, 40);
        std::uniform_real_distribution<float> along(0, path.GetLength());
        for (int i = 0; i < 120; ++i) {
            // Points scattered round the path, points on it (joints included) and far ones.
            Vector3 point = i % 3 == 0   ? path.GetPointAtDistance(along(pick), false).position
                            : i % 3 == 1 ? Vector3(near(pick), near(pick), near(pick))
                                         : Vector3(near(pick), near(pick), near(pick)) * 50;
            if (i % 17 == 0) point = path.GetSegmentPositionAtTime(0, 1);
            int fastSegment = -7, plainSegment = -7;
            float fastTime = -7, plainTime = -7;
            ClosestPointOnCurve::GetClosestPoint(path, point, fastSegment, fastTime);
            plain::ClosestPoint(path, point, plainSegment, plainTime);
            EXPECT_EQ(fastSegment, plainSegment) << "seed " << seed << " point " << i;
            EXPECT_TRUE(SameBits(fastTime, plainTime)) << "seed " << seed << " point " << i;

            const Vector3 direction(near(pick), near(pick), near(pick));
            for (const Marrowby::Quillon::TransformBlob* mapping :
                 {static_cast<decltype(&blob)>(nullptr), &blob}) {
                auto mapped = [mapping](Vector3 p) { return mapping ? mapping->TransformPoint(p) : p; };
                std::vector<std::pair<Vector3, Vector3>> lines = {{point, point + direction}};
                if (i % 4 == 0) {
                    // Lines that meet a segment's hull on its edge: along its chord (a straight segment
                    // seen end-on, every candidate a tie; an empty one gives a line of no length) and
                    // through a handle along an axis.
                    const auto p = path.GetSegmentControlPoints(i / 4 % path.NumSegments());
                    const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
                    lines.emplace_back(mapped(p[0]), mapped(p[3]));
                    lines.emplace_back(mapped(p[1]), mapped(p[1]) + axes[i / 4 % 3]);
                }
                for (size_t k = 0; k < lines.size(); ++k) {
                    const auto [start, end] = lines[k];
                    ClosestPointOnCurveToLine::GetClosestPointToLine(path, start, end, fastSegment, fastTime,
                                                                     mapping);
                    plain::ClosestPointToLine(path, start, end, plainSegment, plainTime, mapping);
                    EXPECT_EQ(fastSegment, plainSegment) << "seed " << seed << " line " << i << "." << k;
                    EXPECT_TRUE(SameBits(fastTime, plainTime))
                        << "seed " << seed << " line " << i << "." << k;
                }
            }
        }
    }
}

TEST(SearchedQueries, ProfileValuesAreTheScansBitForBit) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RandomPath random(seed);
        const BezierCurve& path = *random.path;
        auto& sizes = *random.curve.sizeSampler;
        sizes._useKeyframes = true;
        std::mt19937 pick(seed);
        std::uniform_real_distribution<float> along(0, path.GetLength());
        // From 1 to 12 keyframes; a single one is worth having, as it has no neighbour to blend
        // with.
        const int keyframes = 1 + static_cast<int>(pick() % 12);
        for (int k = 0; k < keyframes; ++k) {
            sizes.InsertPointAtDistance(along(pick), path);
            sizes.points.back()->value = 1 + static_cast<float>(pick() % 5);
            if (pick() % 3 == 0)
                sizes.points.back()->interpolationMode = Marrowby::Quillon::KeyframeInterpolationMode::Flat;
        }
        // Has to come after the last insertion, since the cached lookups below depend on distances
        // stored for these keyframes.
        sizes.CacheDistances(path);
        for (int i = 0; i < 200; ++i) {
            // The first query falls exactly on a keyframe. The others run from -1 to 1.1 times the
            // length less 1, for a length of 100 from -1 to 109, and so also reach outside the
            // path.
            const float d = i == 0 ? sizes.points.front()->GetDistance(path) : along(pick) * 1.1f - 1;
            // Stored and freshly computed distances are both tried, each against the scan with the
            // same setting.
            for (bool cached : {true, false})
                EXPECT_TRUE(SameBits(sizes.GetValueAtDistance(d, path, cached),
                                     plain::ValueAtDistance(sizes, d, path, cached)))
                    << "seed " << seed << " distance " << d;
        }
    }
}

}  // namespace
