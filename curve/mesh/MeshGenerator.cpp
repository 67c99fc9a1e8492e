#include "curve/mesh/MeshGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

#include "curve/geometry/Errors.h"
#include "curve/mesh/MeshGenerationState.h"
#include "curve/mesh/MeshMath.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Color32;
using engine::Vector3;

namespace {

// The points of path.GetPointsWithSpacing(spacing), each the one GetPointAtDistance gives, placed in one
// walk along the arc-length table: the distances grow, so the segment and the sample beyond each are
// found by stepping on from those of the one before. What the walk does not cover (a bad spacing, the
// very end of the path) is left to the path's own queries.
std::vector<PointOnCurve> PointsWithSpacing(const BezierCurve& path, float spacing) {
    const float length = path.GetLength();
    // The spacing is rounded down to fit a whole number of steps: length 10 at spacing 3 gives 4
    // steps, so points at 0, 2.5, 5, 7.5 and 10.
    const float steps = std::ceil(length / spacing);
    // The negated comparisons also hold for NaN, so a NaN or huge step count leaves here before it
    // is cast to int.
    if (!(spacing > 0) || !(steps <= 1e6f)) return path.GetPointsWithSpacing(spacing);  // its errors
    // A closed loop leaves out the point at the full length, which coincides with the one at 0;
    // SampleRings calls CloseLoop afterwards.
    const int count = path.isClosedLoop ? static_cast<int>(steps) : static_cast<int>(steps) + 1;
    std::vector<PointOnCurve> points;
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    const std::vector<Segment>& segments = path.segments;
    // Both positions only move forward within a segment. `upper` starts at 1 so that there is a
    // sample below it to interpolate from.
    size_t s = 0, upper = 1;
    std::array<Vector3, 4> controlPoints;
    int controlPointsOf = -1;
    for (int i = 0; i < count; ++i) {
        const float distance = length * static_cast<float>(i) / static_cast<float>(static_cast<int>(steps));
        // A distance exactly on a boundary belongs to the next segment, since the test is strict.
        // Each new segment starts its sample search afresh.
        while (s < segments.size() && !(distance < segments[s].cummulativeLength)) {
            ++s;
            upper = 1;
        }
        if (s == segments.size() || !(distance >= 0 && distance <= length)) {
            points.push_back(path.GetPointAtDistance(distance, true));
            continue;
        }
        const Segment& segment = segments[s];
        const float start = s > 0 ? segments[s - 1].cummulativeLength : 0.0f;
        // Rounding in the subtraction could carry the remainder just past the segment's end, so it
        // is capped there.
        const float remaining = std::min(distance - start, segment.length);
        const std::vector<PointOnCurve>& samples = segment.samples;
        while (upper < samples.size() && !(remaining < samples[upper].distanceFromStartOfSegment)) ++upper;
        float time;
        const PointOnCurve* lower;
        // Time is interpolated between the two samples around the distance: with samples at
        // distances 2 and 4 and times 0.2 and 0.3, a remainder of 3 gives fraction 0.5 and time
        // 0.25.
        if (upper < samples.size()) {
            lower = &samples[upper - 1];
            const float fraction =
                (remaining - lower->distanceFromStartOfSegment) /
                (samples[upper].distanceFromStartOfSegment - lower->distanceFromStartOfSegment);
            time = engine::Mathf::Lerp(lower->time, samples[upper].time, fraction);
        } else {
            // The remainder has reached the last sample, so its time is taken as it is. The
            // reference is still carried on from the sample before, which needs at least two
            // samples in the segment.
            lower = &samples[samples.size() - 2];
            time = samples.back().time;
        }
        const int index = static_cast<int>(s);
        // Consecutive points mostly share a segment, so its control points are fetched only when
        // the index changes.
        if (index != controlPointsOf) {
            controlPoints = path.GetSegmentControlPoints(index);
            controlPointsOf = index;
        }
        PointOnCurve point(time, remaining, BezierCurve::PositionOnSegment(controlPoints, time), index,
                           BezierCurve::TangentOnSegment(controlPoints, time));
        point.distanceFromStartOfCurve = remaining + start;
        // The reference is carried on from the stored sample below, not from the previous output
        // point, so it does not depend on the spacing.
        point.CalculateReference(*lower, lower->reference, path);
        points.push_back(point);
    }
    return points;
}

// Points j < n of a ring from the lists ax, ay, az (and bx, by, bz): at a[j * stride] (and b[j * stride]
// unless b is null).
void WriteRing(const float* const (&fromA)[3], const float* const (&fromB)[3], int n, Vector3* a, Vector3* b,
               int stride) {
    // Layers lie packed with stride 1 and can be joined in bulk. End plates interleave their two
    // rings with stride 2 and are written point by point.
    if (stride == 1) {
        MeshMath::JoinPoints(fromA[0], fromA[1], fromA[2], n, a);
        if (b) MeshMath::JoinPoints(fromB[0], fromB[1], fromB[2], n, b);
        return;
    }
    for (int j = 0; j < n; ++j) {
        a[j * stride] = Vector3(fromA[0][j], fromA[1][j], fromA[2][j]);
        if (b) b[j * stride] = Vector3(fromB[0][j], fromB[1][j], fromB[2][j]);
    }
}

}  // namespace

// An arc of a circle around the path, from (360 - arc) / 2 + roll to 360 - (360 - arc) / 2 + roll: the
// reference turned about the tangent. The angles' sines and cosines are kept while the arc and the
// roll stay, which the profiles do over long stretches.
class MeshGenerationState::TubeRings {
public:
    explicit TubeRings(const MeshGenerationState& state) : state_(state) {}

    // The points four at a time, as lists of x, y and z.
    void Write(int ring, int n, float offsetA, float offsetB, Vector3* a, Vector3* b, int stride) const {
        using MeshMath::Float4, MeshMath::Load, MeshMath::Store;
        const RingProfile& profile = state_.profiles_[static_cast<size_t>(ring)];
        const PointOnCurve& point = state_.sampled[static_cast<size_t>(ring)];
        Angles(n, profile.arc, profile.rotation);
        const Vector3 axis = point.tangent.Normalized();
        const Vector3& r = point.reference;
        const Vector3 across = Vector3::Cross(axis, r);
        const float along = Vector3::Dot(axis, r);
        const float radiusA = profile.size + offsetA, radiusB = profile.size + offsetB;
        const size_t lanes = cosines_.size();
        points_.resize(6 * lanes);
        float *const ax = points_.data(), *const ay = ax + lanes, *const az = ay + lanes;
        float *const bx = az + lanes, *const by = bx + lanes, *const bz = by + lanes;
        for (size_t j = 0; j < lanes; j += 4) {
            const Float4 cosine = Load(&cosines_[j]), sine = Load(&sines_[j]);
            const Float4 third = along * Load(&oneMinusCosines_[j]);
            // r cos + across sin + axis (along (1 - cos)), then the position plus that times the radius.
            const auto component = [&](float rc, float acrossc, float axisc, float positionc, float* outA,
                                       float* outB) {
                const Float4 turned = rc * cosine + acrossc * sine + axisc * third;
                Store(positionc + turned * radiusA, outA + j);
                Store(positionc + turned * radiusB, outB + j);
            };
            component(r.x, across.x, axis.x, point.position.x, ax, bx);
            component(r.y, across.y, axis.y, point.position.y, ay, by);
            component(r.z, across.z, axis.z, point.position.z, az, bz);
        }
        WriteRing({ax, ay, az}, {bx, by, bz}, n, a, b, stride);
    }

    // Point `index` of an n-point ring at `offset`.
    Vector3 Point(int ring, int index, int n, float offset) const {
        // The calculation of Write for a single point, used by ChordRings to find the ends of the
        // arc.
        const RingProfile& profile = state_.profiles_[static_cast<size_t>(ring)];
        const PointOnCurve& point = state_.sampled[static_cast<size_t>(ring)];
        Angles(n, profile.arc, profile.rotation);
        const size_t i = static_cast<size_t>(index);
        const Vector3 axis = point.tangent.Normalized();
        const Vector3& r = point.reference;
        const Vector3 turned = r * cosines_[i] + Vector3::Cross(axis, r) * sines_[i] +
                               axis * (Vector3::Dot(axis, r) * oneMinusCosines_[i]);
        return point.position + turned * (profile.size + offset);
    }

private:
    // The angles' cosines, sines and one minus the cosines, in lists padded to whole fours.
    void Angles(int n, float arc, float rotation) const {
        // The test for empty tables makes the first call fill them whatever its arguments are.
        if (n == count_ && arc == arc_ && rotation == rotation_ && !cosines_.empty()) return;
        count_ = n;
        arc_ = arc;
        rotation_ = rotation;
        // Rounds up to a multiple of four, so 10 points take 12 entries and the four-wide loads
        // stay inside the lists.
        const size_t lanes = (static_cast<size_t>(n) + 3) / 4 * 4;
        cosines_.assign(lanes, 0);
        sines_.assign(lanes, 0);
        oneMinusCosines_.assign(lanes, 0);
        // An arc of 180 with 3 points and no roll gives 90, 180 and 270 degrees. A full arc with 5
        // points gives 0, 90, 180, 270 and 360, so first and last point coincide and form the
        // seam. The division needs n to be at least 2.
        for (int i = 0; i < n; ++i) {
            // The missing part of a partial arc is centred on the rolled reference.
            const float degrees = static_cast<float>(i) * arc / (n - 1) + (360.0f - arc) * 0.5f + rotation;
            const float radians = degrees * engine::Mathf::DEG2RAD;
            const size_t k = static_cast<size_t>(i);
            cosines_[k] = std::cos(radians);
            sines_[k] = std::sin(radians);
            oneMinusCosines_[k] = 1 - cosines_[k];
        }
    }

    const MeshGenerationState& state_;
    // Write is const but refreshes these tables, so one creator must not be used by two threads at
    // once.
    mutable int count_ = 0;
    mutable float arc_ = 0, rotation_ = 0;
    mutable std::vector<float> cosines_, sines_, oneMinusCosines_;
    mutable std::vector<float> points_;  // a ring's points at the two radii, as lists
};

// A straight strip across the path, from C + S size to C - S size, with U the rolled reference,
// S = normalize(cross(U, T)) and the centre C = P + U offset.
class MeshGenerationState::StripRings {
public:
    explicit StripRings(const MeshGenerationState& state) : state_(state) {}

    void Write(int ring, int n, float offsetA, float offsetB, Vector3* a, Vector3* b, int stride) const {
        const RingProfile& profile = state_.profiles_[static_cast<size_t>(ring)];
        const PointOnCurve& point = state_.sampled[static_cast<size_t>(ring)];
        // The roll turns the reference about the tangent first; side and both centres follow from
        // the turned one, so the whole strip tilts together.
        const Vector3 up = Roll(profile.rotation, point.tangent).Apply(point.reference);
        const Vector3 side = Vector3::Cross(up, point.tangent).Normalized();
        const Vector3 centerA = point.position + up * offsetA, centerB = point.position + up * offsetB;
        // Size is the half width: with size 1 and 3 points, the ring lies at +1, 0 and -1 along
        // `side`.
        const Vector3 leftA = centerA + side * profile.size, rightA = centerA - side * profile.size;
        const Vector3 leftB = centerB + side * profile.size, rightB = centerB - side * profile.size;
        for (int j = 0; j < n; ++j) {
            // The last fraction is 1, so the ring ends on the right edge. A ring needs two points,
            // or the divisor is 0.
            const float fraction = MeshMath::Clamp01(static_cast<float>(j) / (n - 1));
            a[j * stride] = Vector3::LerpUnclamped(leftA, rightA, fraction);
            if (b) b[j * stride] = Vector3::LerpUnclamped(leftB, rightB, fraction);
        }
    }

private:
    // The roll's sine and cosine are kept while it stays.
    const MeshMath::Turn& Roll(float degrees, const Vector3& axis) const {
        // While the roll stays the same only the axis is replaced. That must happen at every ring,
        // because the tangent changes along the path even when the angle does not.
        if (!turn_ || degrees != degrees_) {
            turn_.emplace(degrees, axis);
            degrees_ = degrees;
        } else {
            turn_->a = axis.Normalized();
        }
        return *turn_;
    }

    const MeshGenerationState& state_;
    mutable std::optional<MeshMath::Turn> turn_;
    mutable float degrees_ = 0;
};

// The cross-sections of the extrude profile, placed in the frame of the path point and rolled about its
// tangent, with each face moved along the section's normal. The sections' samples at the ring's
// fractions are the same at every ring of a keyframe, so they are taken once per keyframe.
class MeshGenerationState::ExtrudeRings {
public:
    // Keeps a reference to the state's extrude sampler, whose points GenerateRings recalculates
    // before making this creator.
    explicit ExtrudeRings(const MeshGenerationState& state)
        : state_(state), sampler_(*state.extrudeSampler) {}

    // The sections' samples of the ring as lists, then the points four at a time.
    void Write(int ring, int n, float offsetA, float offsetB, Vector3* a, Vector3* b, int stride) const {
        using MeshMath::Float4, MeshMath::Load, MeshMath::Store, MeshMath::Splat, MeshMath::Points4;
        const RingProfile& profile = state_.profiles_[static_cast<size_t>(ring)];
        const PointOnCurve& point = state_.sampled[static_cast<size_t>(ring)];
        const float d = point.distanceFromStartOfCurve;
        const ExtrudeSampler::SectionBlend blend = sampler_.BlendAt(d, state_.curve, true);
        const size_t lanes = (static_cast<size_t>(n) + 3) / 4 * 4;
        ring_.resize(15 * lanes);
        float* list[15];
        for (size_t l = 0; l < 15; ++l) list[l] = ring_.data() + l * lanes;
        const float* lower = blend.lower ? Samples(*blend.lower, n) : nullptr;
        const float* upper = blend.upper ? Samples(*blend.upper, n) : nullptr;
        if (!lower) {
            // No keyframe on the path: the sampler's own answer.
            for (int j = 0; j < n; ++j) {
                Vector3 reference, tangent;
                const Vector3 position = sampler_.SampleAt(d, static_cast<float>(j) / (n - 1), state_.curve,
                                                           reference, tangent, true);
                SetSample(list, static_cast<size_t>(j), position, reference, tangent);
            }
        } else if (upper) {
            // Mix: lower + (upper - lower) t.
            for (size_t l = 0; l < 9; ++l)
                for (size_t j = 0; j < lanes; j += 4) {
                    const Float4 from = Load(lower + l * lanes + j);
                    Store(from + (Load(upper + l * lanes + j) - from) * blend.t, list[l] + j);
                }
        }
        const float* section[9];
        for (size_t l = 0; l < 9; ++l) section[l] = lower && !upper ? lower + l * lanes : list[l];

        const MeshMath::Look look(point.tangent, point.reference);
        const MeshMath::Turn roll(profile.rotation, point.tangent);
        const Points4 tangent = Points4::Splat(point.tangent), position = Points4::Splat(point.position);
        for (size_t j = 0; j < lanes; j += 4) {
            const Points4 p = Points4::Load(section[0] + j, section[1] + j, section[2] + j);
            const Points4 r = Points4::Load(section[3] + j, section[4] + j, section[5] + j);
            const Points4 t = Points4::Load(section[6] + j, section[7] + j, section[8] + j);
            // The face's side turned to look along the path.
            const Points4 normal = Cross(r, t);
            const Float4 facing = Dot(look.Apply(r), tangent);
            const Points4 side{MeshMath::NegatedWhereBelowZero(normal.x, facing),
                               MeshMath::NegatedWhereBelowZero(normal.y, facing),
                               MeshMath::NegatedWhereBelowZero(normal.z, facing)};
            const Points4 base = position + roll.Apply(look.Apply(p));
            const Points4 out = Normalized(roll.Apply(look.Apply(side)));
            (base + out * Splat(offsetA)).Store(list[9] + j, list[10] + j, list[11] + j);
            (base + out * Splat(offsetB)).Store(list[12] + j, list[13] + j, list[14] + j);
        }
        WriteRing({list[9], list[10], list[11]}, {list[12], list[13], list[14]}, n, a, b, stride);
    }

private:
    // Sample j's position, reference and tangent at lists[0..8][j].
    static void SetSample(float* const (&lists)[15], size_t j, const Vector3& position,
                          const Vector3& reference, const Vector3& tangent) {
        size_t l = 0;
        for (const Vector3* v : {&position, &reference, &tangent}) {
            lists[l++][j] = v->x;
            lists[l++][j] = v->y;
            lists[l++][j] = v->z;
        }
    }

    // The keyframe's section sampled at the n fractions of a ring, as nine lists (position, reference and
    // tangent) of whole fours.
    const float* Samples(const ExtrudeSamplerPoint& keyframe, int n) const {
        // Samples are found by the keyframe's address and the point count, so the keyframes must
        // stay in place while this creator is in use.
        for (const auto& [key, count, lists] : samples_)
            if (key == &keyframe && count == n) return lists.data();
        const size_t lanes = (static_cast<size_t>(n) + 3) / 4 * 4;
        // SetSample expects fifteen lists, so there is room for all of them while sampling. Only
        // the first nine are filled, and the rest is cut off before storing.
        std::vector<float> lists(9 * lanes + 6 * lanes);
        float* list[15];
        for (size_t l = 0; l < 15; ++l) list[l] = lists.data() + l * lanes;
        for (int j = 0; j < n; ++j) {
            const ExtrudeSampler::SectionSample sample =
                ExtrudeSampler::SampleSection(keyframe, static_cast<float>(j) / (n - 1));
            SetSample(list, static_cast<size_t>(j), sample.position, sample.reference, sample.tangent);
        }
        lists.resize(9 * lanes);
        return std::get<2>(samples_.emplace_back(&keyframe, n, std::move(lists))).data();
    }

    const MeshGenerationState& state_;
    const ExtrudeSampler& sampler_;
    // A deque, so that a keyframe's samples stay where they are while another's are added.
    mutable std::deque<std::tuple<const ExtrudeSamplerPoint*, int, std::vector<float>>> samples_;
    // A ring's sections (position, reference, tangent) and points at the two offsets, as lists.
    mutable std::vector<float> ring_;
};

// The chord that closes a cylinder's partial arc: from the first to the last point of the arc sampled
// with n points.
class MeshGenerationState::ChordRings {
public:
    explicit ChordRings(const MeshGenerationState& state) : tube_(state) {}

    // Only layer A exists for a chord: the second offset and target are ignored, which fits
    // CreateLayer passing 0 and null.
    void Write(int ring, int n, float offsetA, float, Vector3* a, Vector3*, int stride) const {
        // Points 0 and n - 1 are the ends of the arc whatever n is, so the chord meets the tube's
        // rim although its own point count differs.
        const Vector3 first = tube_.Point(ring, 0, n, offsetA);
        const Vector3 last = tube_.Point(ring, n - 1, n, offsetA);
        for (int j = 0; j < n; ++j)
            a[j * stride] =
                Vector3::LerpUnclamped(first, last, MeshMath::Clamp01(static_cast<float>(j) / (n - 1)));
    }

private:
    TubeRings tube_;
};

template <class Creator>
void MeshGenerationState::CreateEndPlate(bool isStartPlate, const Creator& creator, int pointsPerRing,
                                         int submeshIndex, const TextureLayerSettings& settings,
                                         float offset1, float offset2, bool flip) {
    // numRings counts the bands between rings, so it is also the index of the last sampled point.
    const int ring = isStartPlate ? 0 : numRings;
    const PointOnCurve& point = sampled[static_cast<size_t>(ring)];
    const RingProfile& profile = profiles_[static_cast<size_t>(ring)];
    const int n = pointsPerRing;
    // The two rings interleaved: A(j) at s0 + 2j, B(j) at s0 + 2j + 1.
    const int s0 = AppendVertices(2 * n);
    Vector3* plate = &vertices[static_cast<size_t>(s0)];
    // Stride 2 from two neighbouring starts interleaves the rings. Each pair A(j), B(j) then forms
    // one band of two vertices for CreateUVS.
    creator.Write(ring, n, profile.thickness * offset1, profile.thickness * offset2, plate, plate + 1, 2);
    std::fill_n(colors.begin() + s0, 2 * n, profile.color);
    auto A = [&](int j) { return s0 + 2 * j; };
    auto B = [&](int j) { return s0 + 2 * j + 1; };

    std::vector<float> bandDistances(static_cast<size_t>(n)), widths(static_cast<size_t>(n));
    // The gap between the rings at the first pair serves as the width of every band.
    const float width = Vector3::Distance(plate[0], plate[1]);
    float running = 0;
    Vector3 previousMiddle;
    for (int j = 0; j < n; ++j) {
        // Distance along the plate is measured on the line midway between the two rings, so
        // neither rim stretches the texture on its own.
        const Vector3 middle = (plate[2 * j] + plate[2 * j + 1]) * 0.5f;
        if (j >= 1) running += Vector3::Distance(previousMiddle, middle);
        previousMiddle = middle;
        bandDistances[static_cast<size_t>(j)] = running;
        widths[static_cast<size_t>(j)] = width;
    }
    // A plate of radius size fills the unit square under the flat rule at scale 1; a plate of size 0
    // maps to the centre.
    const float size = GetSizeAtDistance(point.distanceFromStartOfCurve);
    // With size 2 the factor is 0.25: a point 2 away from the centre along the reference projects
    // to 0.5, the opposite one to -0.5, which together span 1. Size 0 would divide by zero and
    // gets the factor 0 instead.
    const float inverse = size != 0 ? 1 / (2 * size) : 0;
    const Vector3 up = point.reference * inverse;
    const Vector3 right = Vector3::Cross(point.reference, point.tangent) * inverse;
    const Vector3 center = point.position;
    CreateUVS(settings, s0, bandDistances.data(), widths.data(), n, 2, &up, &right, &center);

    for (int j = 0; j + 1 < n; ++j) {
        // The two plates face opposite ways, so they need opposite windings. `flip` exchanges
        // both, for the extruded track, whose layers are wound the other way round as well.
        if (flip == isStartPlate)
            DrawQuad(A(j + 1), B(j + 1), A(j), B(j), submeshIndex);
        else
            DrawQuad(A(j), B(j), A(j + 1), B(j + 1), submeshIndex);
    }
}

// Each call uses a fresh state, since Generate moves the output out and a state can run only once.
std::unique_ptr<MeshGeneratorOutput> MeshGenerator::GenerateMesh(MeshGeneratorData& data) {
    return MeshGenerationState(data).Generate();
}

// The list references are bound into *output, so `output` must be initialized before them. Moving
// the pointer out later does not move the object it points to, so what was written through the
// references is in the result.
MeshGenerationState::MeshGenerationState(MeshGeneratorData& data)
    : MeshGeneratorInputs(data),
      output(std::make_unique<MeshGeneratorOutput>()),
      vertices(output->vertices),
      normals(output->normals),
      colors(output->colors),
      uvs(output->uvs) {}

// NoMesh returns an output with empty lists, while a mode outside the enum throws.
std::unique_ptr<MeshGeneratorOutput> MeshGenerationState::Generate() {
    const MeshGenerationMode mode = data_.CurveType;
    switch (mode) {
        case MeshGenerationMode::NoMesh:
            break;
        case MeshGenerationMode::Mesh:
            GenerateTiles();
            break;
        case MeshGenerationMode::HollowTube:
        case MeshGenerationMode::Flat:
        case MeshGenerationMode::Extrude:
        case MeshGenerationMode::Cylinder:
            GenerateRings();
            break;
        default:
            throw NotImplementedError("MeshGenerator: mesh mode " + std::to_string(static_cast<int>(mode)) +
                                      " is not supported");
    }
    // `output` is a member and not a local, so it has to be moved explicitly.
    return std::move(output);
}

// Reads every profile once per sampled point, so that rings, strips and plates at the same point
// agree exactly. Must run before anything that uses `sampled`, `profiles_` or numRings.
void MeshGenerationState::SampleRings() {
    sampled = PointsWithSpacing(curve, data_.VertexSampleDistance);
    CloseLoop(sampled);
    // Five sampled points give 4: this is the number of bands between rings, while loops over the
    // rings themselves use sampled.size().
    numRings = static_cast<int>(sampled.size()) - 1;
    distances_.reserve(sampled.size());
    thicknesses.reserve(sampled.size());
    profiles_.reserve(sampled.size());
    // A profile without keyframes has its constant at every distance, taken once; a distance that is not
    // finite still goes to the lookups, which name it.
    const auto constant = [](const auto& sampler) {
        using Value = std::decay_t<decltype(sampler.ConstValue())>;
        // An empty optional stands for a profile with keyframes and sends each point to the
        // lookup.
        return sampler.UseKeyframes() ? std::optional<Value>() : std::optional<Value>(sampler.ConstValue());
    };
    const std::optional<float> size = constant(sizeSampler), rotation = constant(rotationSampler),
                               thickness = constant(thicknessSampler), arc = constant(tubeArcSampler);
    const std::optional<engine::Color> color = constant(colorSampler);
    // The conversion to bytes is also done once for a constant colour instead of at every ring.
    const std::optional<Color32> color32 = color ? std::optional(Color32::FromColor(*color)) : std::nullopt;
    for (const PointOnCurve& point : sampled) {
        const float d = point.distanceFromStartOfCurve;
        const bool finite = std::isfinite(d);
        const auto at = [&](const auto& value, auto lookup) { return value && finite ? *value : lookup(d); };
        const float ringThickness = at(thickness, [&](float x) { return GetThicknessAtDistance(x); });
        // A negative size counts as 0, because a negative radius would turn the ring over to the
        // opposite side of the path.
        profiles_.push_back({std::max(0.0f, at(size, [&](float x) { return GetSizeAtDistance(x); })),
                             at(rotation, [&](float x) { return GetRotationAtDistance(x); }), ringThickness,
                             at(arc, [&](float x) { return GetTubeArcAtDistance(x); }),
                             at(color32, [&](float x) { return GetColorAtDistance(x); })});
        distances_.push_back(d);
        thicknesses.push_back(ringThickness);
    }
}

// Allocates everything the ring modes will write. The counts must be exact: AddTri writes through
// raw pointers without a bounds check, so a triangle list sized too small would be overrun.
void MeshGenerationState::SizeLists(size_t vertexCount, const std::vector<size_t>& indices) {
    // Vertex numbers are ints in the triangle rules.
    if (vertexCount > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw std::invalid_argument("MeshGenerator: the mesh would have " + std::to_string(vertexCount) +
                                    " vertices, more than its indices reach (lower the vertex density or the "
                                    "point counts)");
    vertices.resize(vertexCount);
    normals.resize(vertexCount);  // zero: the faces add to them as they are drawn
    colors.resize(vertexCount);
    uvs.resize(vertexCount);
    // Kept as a pointer because the sub-mesh lists exist only from here on; triangleEnds_ starts
    // each of them at 0.
    submeshes = &output->InitSubmeshes(static_cast<int>(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i) (*submeshes)[i].resize(indices[i]);
    triangleEnds_.assign(indices.size(), 0);
}

// Hands out the next free range of the lists that SizeLists sized, without growing them, and
// returns its first vertex.
int MeshGenerationState::AppendVertices(int count) {
    const int start = vertexEnd_;
    vertexEnd_ += count;
    return start;
}

// Places all rings of A before all rings of B, so point j of ring i is at startA + n * i + j.
// GenerateRings counts on B starting at k * n when it triangulates.
template <class Creator>
void MeshGenerationState::CreateLayers(const Creator& creator, int pointsPerRing, float offsetFactorA,
                                       float offsetFactorB) {
    const int n = pointsPerRing;
    const int k = static_cast<int>(sampled.size());
    const int startA = AppendVertices(k * n);
    const int startB = AppendVertices(k * n);
    for (int i = 0; i < k; ++i) {
        const size_t a = static_cast<size_t>(startA + n * i), b = static_cast<size_t>(startB + n * i);
        const RingProfile& profile = profiles_[static_cast<size_t>(i)];
        creator.Write(i, n, profile.thickness * offsetFactorA, profile.thickness * offsetFactorB,
                      &vertices[a], &vertices[b], 1);
        std::fill_n(colors.begin() + static_cast<std::ptrdiff_t>(a), n, profile.color);
        std::fill_n(colors.begin() + static_cast<std::ptrdiff_t>(b), n, profile.color);
    }
}

// The variant with one layer for the solid cylinder: a null second target tells the creator to
// write only one ring.
template <class Creator>
void MeshGenerationState::CreateLayer(const Creator& creator, int pointsPerRing, float offsetFactor) {
    const int n = pointsPerRing;
    const int k = static_cast<int>(sampled.size());
    const int start = AppendVertices(k * n);
    for (int i = 0; i < k; ++i) {
        const size_t a = static_cast<size_t>(start + n * i);
        const RingProfile& profile = profiles_[static_cast<size_t>(i)];
        creator.Write(i, n, profile.thickness * offsetFactor, 0, &vertices[a], nullptr, 1);
        std::fill_n(colors.begin() + static_cast<std::ptrdiff_t>(a), n, profile.color);
    }
}

// The triangles share the diagonal from a to d, so those two corners receive both face normals and
// b and c one each.
void MeshGenerationState::DrawQuad(int a, int b, int c, int d, int submeshIndex) {
    const Vector3 first = Face(a, d, c), second = Face(a, b, d);
    AddTri(a, d, c, first, submeshIndex);
    AddTri(a, b, d, second, submeshIndex);
}

void MeshGenerationState::DrawTri(int a, int b, int c, int submeshIndex) {
    AddTri(a, b, c, Face(a, b, c), submeshIndex);
}

void MeshGenerationState::GenerateRings() {
    const MeshGenerationMode mode = data_.CurveType;
    const int flatPoints = data_.FlatPointCount;
    // Checked before any sampling, since the point counts are divisors and sizes further down.
    RequireRingInputs();
    SampleRings();
    const size_t k = sampled.size();
    const bool open = !IsClosedLoop;
    const int n = RingPointCount;
    const size_t bands = static_cast<size_t>(numRings);
    // Two triangles of three indices per quad.
    auto layer = [&](int points) { return 6 * bands * static_cast<size_t>(points - 1); };
    const size_t ring = static_cast<size_t>(n), flat = static_cast<size_t>(flatPoints);
    // Edges are two strips of two vertices per ring, with six indices per band. Plates are two,
    // each of two rings with n - 1 quads.
    const size_t edges = 2 * 2 * k, edgeIndices = 2 * 6 * bands;
    const size_t plates = open ? 2 * 2 * ring : 0, plateIndices = 2 * 6 * (ring - 1);

    const TextureLayerSettings& main = data_.mainTextureLayer;
    const TextureLayerSettings& back = data_.backTextureLayer;
    const TextureLayerSettings& edge = data_.edgeTextureLayer;
    // A closed loop gets no sub-mesh for plates at all, just as the material list then has no end
    // layer.
    auto platesOf = [&](std::vector<size_t> indices) {
        if (open) indices.push_back(plateIndices);
        return indices;
    };
    const int kn = static_cast<int>(k) * n;
    switch (mode) {
        case MeshGenerationMode::HollowTube: {
            // With 11 sampled points, 9 ring points and a full arc on an open path, this is 2 * 11
            // * 9 + 36 = 234 vertices, 480 indices per layer and 96 for the plates. The edge
            // sub-mesh stays in the list with 0 indices for a full arc, so the plates keep index
            // 3.
            SizeLists(2 * k * ring + (isPartialArc ? edges : 0) + plates,
                      platesOf({layer(n), layer(n), isPartialArc ? edgeIndices : 0}));
            const TubeRings tube(*this);
            // The main surface lies at the profile's size and the thickness grows inwards. Only a
            // full arc has coinciding ring ends, so only then are the seam normals shared.
            CreateLayers(tube, n, 0, -1);
            TrianglifyLayer<GridQuads::Exterior>(n, 0, 0, !isPartialArc, main);
            TrianglifyLayer<GridQuads::Interior>(n, kn, 1, !isPartialArc, back);
            if (isPartialArc) CreateEdgeVertsTrisAndUvs(n, 2, edge, false);
            if (open) {
                CreateEndPlate(true, tube, n, 3, endTextureLayer, 0, -1, false);
                CreateEndPlate(false, tube, n, 3, endTextureLayer, 0, -1, false);
            }
            break;
        }
        case MeshGenerationMode::Flat: {
            SizeLists(2 * k * flat + edges + plates,
                      platesOf({layer(flatPoints), layer(flatPoints), edgeIndices}));
            const StripRings strip(*this);
            // Half the thickness goes to each side, so the path runs through the middle: thickness
            // 0.2 gives offsets 0.1 and -0.1.
            CreateLayers(strip, flatPoints, 0.5f, -0.5f);
            TrianglifyLayer<GridQuads::Exterior>(flatPoints, 0, 0, false, main);
            TrianglifyLayer<GridQuads::Interior>(flatPoints, static_cast<int>(k) * flatPoints, 1, false,
                                                 back);
            CreateEdgeVertsTrisAndUvs(flatPoints, 2, edge, false);
            if (open) {
                // The plate is the same straight strip whatever its point count.
                CreateEndPlate(true, strip, n, 3, endTextureLayer, 0.5f, -0.5f, false);
                CreateEndPlate(false, strip, n, 3, endTextureLayer, 0.5f, -0.5f, false);
            }
            break;
        }
        case MeshGenerationMode::Extrude: {
            SizeLists(2 * k * ring + edges + plates, platesOf({layer(n), layer(n), edgeIndices}));
            // Has to precede the creator's first Write, which samples these points and keeps the
            // results.
            extrudeSampler->RecalculateOpenCurveOnlyPoints(curve);
            const ExtrudeRings extrude(*this);
            CreateLayers(extrude, n, 0.5f, -0.5f);
            // Layer A stays in sub-mesh 0 with the main settings and B in sub-mesh 1, but the
            // windings are exchanged compared with the tube and the strip. The `true` passed to
            // the edge strips and plates does the same for them.
            TrianglifyLayer<GridQuads::Exterior>(n, kn, 1, false, back);
            TrianglifyLayer<GridQuads::Interior>(n, 0, 0, false, main);
            CreateEdgeVertsTrisAndUvs(n, 2, edge, true);
            if (open) {
                CreateEndPlate(true, extrude, n, 3, endTextureLayer, 0.5f, -0.5f, true);
                CreateEndPlate(false, extrude, n, 3, endTextureLayer, 0.5f, -0.5f, true);
            }
            break;
        }
        case MeshGenerationMode::Cylinder: {
            // The chord's sub-mesh is kept with 0 indices when the arc is full, so the end discs
            // are always sub-mesh 2 and get the third material. Each disc has n triangles around
            // an added centre vertex, hence ring + 1 vertices.
            std::vector<size_t> indices = {layer(n), isPartialArc ? layer(flatPoints) : 0};
            if (open) indices.push_back(2 * 3 * ring);
            SizeLists(k * ring + (isPartialArc ? k * flat : 0) + (open ? 2 * (ring + 1) : 0), indices);
            CreateLayer(TubeRings(*this), n, 0);
            if (isPartialArc) CreateLayer(ChordRings(*this), flatPoints, 0);
            TrianglifyLayer<GridQuads::Exterior>(n, 0, 0, !isPartialArc, main);
            if (isPartialArc) TrianglifyLayer<GridQuads::Interior>(flatPoints, kn, 1, false, back);
            if (open) CreateTubeEndPlates(2);
            break;
        }
        default:
            break;
    }
    // The groups written must add up to the size reserved at the start of the mode. A mode changed
    // in only one of the two places ends here instead of returning vertices that were never set.
    if (static_cast<size_t>(vertexEnd_) != vertices.size())
        throw std::logic_error("MeshGenerator: " + std::to_string(vertexEnd_) + " vertices written of " +
                               std::to_string(vertices.size()));
    CreateNormals();
}

// Lays copies of the tile end to end until one reaches the end of the path, or stretches a single
// copy over all of it. Each tile vertex's x becomes a distance along the path, and its y and z are
// offsets across it.
void MeshGenerationState::GenerateTiles() {
    output->autoRecalculateNormals = true;
    // Done before the early return, so a missing tile still gives a mesh with one sub-mesh, which
    // is empty.
    submeshes = &output->InitSubmeshes(1);
    if (!data_.meshToTile) return;
    ThreadMesh& tile = *data_.meshToTile;

    // The main axis of the tile is turned onto x, from 0 to meshLength, centred across.
    const Vector3 c = tile.bounds.center;
    const Vector3 e = tile.bounds.extents;
    MeshPrimaryAxis axis = data_.meshPrimaryAxis;
    // Takes the longest side. Ties go to x first, then y, so a cube is laid along x.
    if (axis == MeshPrimaryAxis::Auto) {
        if (e.x >= e.y && e.x >= e.z)
            axis = MeshPrimaryAxis::x;
        else if (e.y >= e.x && e.y >= e.z)
            axis = MeshPrimaryAxis::y;
        else
            axis = MeshPrimaryAxis::z;
    }
    float meshLength = 0, secondaryDimensionLength = 0;
    Vector3 (*rotation)(Vector3) = nullptr;
    switch (axis) {
        case MeshPrimaryAxis::y:  // UseYAsMainAxis
            // Extents are half sizes, so the length is doubled, while the secondary dimension
            // stays a half width to match the size profile.
            meshLength = 2 * e.y;
            secondaryDimensionLength = std::max(e.x, e.z);
            // A quarter turn and not a plain swap of y and x, which would mirror the tile and turn
            // its faces inside out.
            rotation = [](Vector3 v) { return Vector3(v.y, -v.x, v.z); };
            break;
        case MeshPrimaryAxis::z:  // UseZAsMainAxis
            meshLength = 2 * e.z;
            secondaryDimensionLength = std::max(e.x, e.y);
            rotation = [](Vector3 v) { return Vector3(v.z, v.y, -v.x); };
            break;
        default:  // UseXAsMainAxis
            meshLength = 2 * e.x;
            secondaryDimensionLength = std::max(e.y, e.z);
            rotation = [](Vector3 v) { return v; };
            break;
    }
    // A length of zero would divide by zero when stretching; the negated test catches NaN as well.
    if (!(meshLength > 0))
        throw std::invalid_argument("MeshGenerator: the tile mesh has no length along its main axis");
    for (Vector3& v : tile.verts) {  // TransformPoint
        // A tile from x = 10 to 14 has its centre at 12 and length 4, so its start becomes -2 + 2
        // = 0 and its end 4. The tile's own vertices are overwritten here. The clamp after it
        // removes tiny negative values left by rounding.
        v = rotation(v - c) + Vector3(meshLength / 2, 0, 0);
        v.x = std::max(v.x, 0.0f);
    }

    const bool stretch = data_.clampAndStretchMeshToCurve;
    // Coordinates are copied only when there is one per vertex; otherwise the list stays empty and
    // the display mesh gets none.
    const bool tileHasUVs = tile.uv.size() == tile.verts.size();
    auto& triangles = (*submeshes)[0];
    // Maps each tile vertex to its number among the kept vertices of the current copy, or to -1 if
    // it lies beyond the path's end.
    std::vector<int> indexMap(tile.verts.size());
    int base = 0;
    float farthest = 0;
    for (int t = 0; farthest < curveLength; ++t) {
        const float previousFarthest = farthest;
        int dropped = 0;
        // Restarted for each copy, so it measures how far this copy alone reaches; the previous
        // reach is kept for the progress check.
        farthest = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < tile.verts.size(); ++i) {
            const Vector3 v = tile.verts[i];
            // Stretched, x = 1 of length 4 on a path of 20 lands at 5. Otherwise copy t is shifted
            // by t times length plus gap, so with length 4 and gap 0.5 copy 2 starts at 9. The
            // division matches the scale `m` used across the path.
            const float d = stretch ? v.x / meshLength * curveLength
                                    : GetDistanceByArea((v.x + (data_.closeTilableMeshGap + meshLength) * t) /
                                                        secondaryDimensionLength);
            // Counted before the vertex can be dropped, since a vertex past the end is what
            // finishes the loop.
            farthest = std::max(farthest, d);
            if (d > curveLength) {
                indexMap[i] = -1;
                ++dropped;
                continue;
            }
            // If vertex 1 of four is dropped, the map reads 0, -1, 1, 2, which matches the order
            // in which the vertices are appended.
            indexMap[i] = static_cast<int>(i) - dropped;
            const PointOnCurve p = curve.GetPointAtDistance(d, true);
            const Vector3 up = MeshMath::Rotate(GetRotationAtDistance(d), p.tangent, p.reference);
            const Vector3 side = Vector3::Cross(up, p.tangent);
            // The larger half width of the tile becomes the profile's size: a half width of 2 at
            // size 1 gives the factor 0.5.
            const float m = GetSizeAtDistance(d) / secondaryDimensionLength;
            vertices.push_back(p.position + up * (m * v.y) + side * (m * v.z));
            colors.push_back(GetColorAtDistance(d));
            if (tileHasUVs) uvs.push_back(tile.uv[i]);
        }
        for (size_t i = 0; i + 2 < tile.tris.size(); i += 3) {
            // `at` throws when a tile triangle names a vertex that does not exist.
            const int a = indexMap.at(static_cast<size_t>(tile.tris[i]));
            const int b = indexMap.at(static_cast<size_t>(tile.tris[i + 1]));
            const int c2 = indexMap.at(static_cast<size_t>(tile.tris[i + 2]));
            // A triangle that loses a corner is left out whole, so the last copy ends at its last
            // complete triangles instead of being cut at the path's end.
            if (a < 0 || b < 0 || c2 < 0) continue;
            triangles.push_back(static_cast<uint32_t>(a + base));
            triangles.push_back(static_cast<uint32_t>(b + base));
            triangles.push_back(static_cast<uint32_t>(c2 + base));
        }
        // Only kept vertices count, so `base` stays equal to the number of vertices appended so
        // far.
        base += static_cast<int>(tile.verts.size()) - dropped;
        // One tile spans the whole path when stretched.
        if (stretch) break;
        // Without progress the loop would never end: a gap of -4 with a tile of length 4 puts
        // every copy in the same place.
        if (farthest < curveLength && !(farthest > previousFarthest))
            throw std::invalid_argument("MeshGenerator: tile " + std::to_string(t) +
                                        " reaches no farther along the path than the one before it (check "
                                        "closeTilableMeshGap and the size profile)");
    }
    // Reverses every triangle. The axes tangent, up and cross(up, tangent) have the opposite
    // handedness to the tile's x, y and z, so placing the vertices mirrors the tile, and the swap
    // makes its faces look outwards again.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i], triangles[i + 2]);
}

}  // namespace Marrowby::Quillon
