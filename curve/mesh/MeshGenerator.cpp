#include "curve/mesh/MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "curve/geometry/Errors.h"
#include "curve/mesh/MeshGenerationState.h"
#include "curve/mesh/MeshMath.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Color32;
using engine::Vector3;

namespace {

template <class T>
T& Require(const std::unique_ptr<T>& part, const char* name) {
    if (!part) throw std::invalid_argument(std::string("MeshGenerator: the snapshot has no ") + name);
    return *part;
}

void RequirePointCount(int count, const char* name) {
    if (count < 2)
        throw std::invalid_argument("MeshGenerator: " + std::string(name) + " is " + std::to_string(count) +
                                    "; a ring needs at least 2 points");
}

}  // namespace

std::unique_ptr<MeshGeneratorOutput> MeshGenerator::GenerateMesh(MeshGeneratorData& data) {
    return MeshGenerationState(data).Generate();
}

MeshGenerationState::MeshGenerationState(MeshGeneratorData& data)
    : data_(data),
      sizeSampler(Require(data.sizeSampler, "size profile")),
      tubeArcSampler(Require(data.tubeArcSampler, "arc profile")),
      thicknessSampler(Require(data.thicknessSampler, "thickness profile")),
      rotationSampler(Require(data.rotationSampler, "rotation profile")),
      colorSampler(Require(data.colorSampler, "colour profile")),
      extrudeSampler(data.extrudeSampler.get()),
      IsClosedLoop(data.IsClosedLoop),
      curve(Require(data.curve, "path")),
      output(std::make_unique<MeshGeneratorOutput>()),
      vertices(output->vertices),
      normals(output->normals),
      colors(output->colors),
      uvs(output->uvs),
      RingPointCount(data.RingPointCount),
      endTextureLayer(data.endTextureLayer) {}

std::unique_ptr<MeshGeneratorOutput> MeshGenerationState::Generate() {
    if (extrudeSampler) extrudeSampler->CacheDistances(curve);
    sizeSampler.CacheDistances(curve);
    colorSampler.CacheDistances(curve);
    tubeArcSampler.CacheDistances(curve);
    thicknessSampler.CacheDistances(curve);
    rotationSampler.CacheDistances(curve);
    curveLength = curve.GetLength();

    const MeshGenerationMode mode = data_.CurveType;
    if (mode == MeshGenerationMode::HollowTube || mode == MeshGenerationMode::Cylinder) {
        // Every stored keyframe counts, even one past the end of an open path.
        if (tubeArcSampler.UseKeyframes())
            isPartialArc = std::any_of(tubeArcSampler.points.begin(), tubeArcSampler.points.end(),
                                       [](const auto& point) { return point->value != 360.0f; });
        else
            isPartialArc = tubeArcSampler.constValue != 360.0f;
    }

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
    return std::move(output);
}

float MeshGenerationState::GetSizeAtDistance(float distance) const {
    return sizeSampler.GetValueAtDistance(distance, curve, true);
}

float MeshGenerationState::GetTubeArcAtDistance(float distance) const {
    return tubeArcSampler.GetValueAtDistance(distance, curve, true);
}

float MeshGenerationState::GetThicknessAtDistance(float distance) const {
    return thicknessSampler.GetValueAtDistance(distance, curve, true);
}

float MeshGenerationState::GetRotationAtDistance(float distance) const {
    return rotationSampler.GetValueAtDistance(distance, curve, true);
}

Color32 MeshGenerationState::GetColorAtDistance(float distance) const {
    return Color32::FromColor(colorSampler.GetValueAtDistance(distance, curve, true));
}

float MeshGenerationState::GetDistanceByArea(float area) const {
    return sizeSampler.GetDistanceByAreaUnderInverseCurve(area, IsClosedLoop, curveLength, curve);
}

MeshGenerationState::RingValues MeshGenerationState::GetColorSizeRotationThickness(float distance,
                                                                                   float offsetFactor) const {
    return {GetThicknessAtDistance(distance) * offsetFactor, std::max(0.0f, GetSizeAtDistance(distance)),
            GetRotationAtDistance(distance), GetColorAtDistance(distance)};
}

float MeshGenerationState::CreateRing(PointCreator pointCreator, int pointsPerRing, float offsetFactor,
                                      const PointOnCurve& point) {
    const float distance = point.distanceFromStartOfCurve;
    const RingValues ring = GetColorSizeRotationThickness(distance, offsetFactor);
    const float arc = GetTubeArcAtDistance(distance);
    if (pointsPerRing <= 0) return 0;
    float length = 0;
    Vector3 previous;
    for (int i = 0; i < pointsPerRing; ++i) {
        const Vector3 v =
            (this->*pointCreator)(point, i, pointsPerRing, ring.size, ring.rotation, ring.offset, arc);
        vertices.push_back(v);
        colors.push_back(ring.color);
        if (i > 0) length += Vector3::Distance(previous, v);
        previous = v;
    }
    return length;
}

void MeshGenerationState::CreatePointsAlongCurve(PointCreator pointCreator,
                                                 const std::vector<PointOnCurve>& points, float offsetFactor,
                                                 int pointsPerRing,
                                                 const TextureLayerSettings& textureLayer) {
    std::vector<float> distances, ringLengths;
    distances.reserve(points.size());
    ringLengths.reserve(points.size());
    for (const PointOnCurve& point : points) {
        distances.push_back(point.distanceFromStartOfCurve);
        ringLengths.push_back(CreateRing(pointCreator, pointsPerRing, offsetFactor, point));
    }
    CreateUVS(textureLayer, distances, ringLengths, pointsPerRing);
}

void MeshGenerationState::TrianglifyLayer(bool isExterior, int pointsPerRing, int start, int submeshIndex) {
    const int n = pointsPerRing;
    ReserveTriangles(submeshIndex, n);
    for (int i = 0; i < numRings; ++i) {
        const int r = start + n * i;
        const int q = r + n;
        for (int j = 0; j < n - 1; ++j) {
            if (isExterior)
                DrawQuad(r + j, r + j + 1, q + j, q + j + 1, submeshIndex);
            else
                DrawQuad(r + j + 1, r + j, q + j + 1, q + j, submeshIndex);
        }
    }
}

void MeshGenerationState::DrawQuad(int a, int b, int c, int d, int submeshIndex) {
    DrawTri(a, d, c, submeshIndex);
    DrawTri(a, b, d, submeshIndex);
}

void MeshGenerationState::ReserveTriangles(int submeshIndex, int pointsPerRing) {
    (*submeshes)[static_cast<size_t>(submeshIndex)].reserve(
        static_cast<size_t>(numRings) * static_cast<size_t>(std::max(pointsPerRing - 1, 0)) * 6);
}

void MeshGenerationState::DrawTri(int a, int b, int c, int submeshIndex) {
    auto& triangles = (*submeshes)[static_cast<size_t>(submeshIndex)];
    triangles.push_back(static_cast<uint32_t>(a));
    triangles.push_back(static_cast<uint32_t>(b));
    triangles.push_back(static_cast<uint32_t>(c));
}

Vector3 MeshGenerationState::RectanglePointCreator(const PointOnCurve& point, int currentIndex,
                                                   int totalPointCount, float size, float rotation,
                                                   float offset, float) const {
    const Vector3 up = MeshMath::Rotate(rotation, point.tangent, point.reference);
    const Vector3 side = Vector3::Cross(up, point.tangent).Normalized();
    const Vector3 center = point.position + up * offset;
    return Vector3::LerpUnclamped(
        center + side * size, center - side * size,
        MeshMath::Clamp01(static_cast<float>(currentIndex) / (totalPointCount - 1)));
}

Vector3 MeshGenerationState::TubePointCreator(const PointOnCurve& point, int currentIndex,
                                              int totalPointCount, float size, float rotation, float offset,
                                              float arc) const {
    // Rings of one arc and roll share their angles, which the profiles keep constant over long stretches:
    // their sines and cosines are worked out once per change.
    if (totalPointCount != ringAngles.count || arc != ringAngles.arc || rotation != ringAngles.rotation) {
        ringAngles = {totalPointCount, arc, rotation, {}};
        for (int i = 0; i < totalPointCount; ++i) {
            // The missing part of a partial arc is centred on the rolled reference.
            const float angle =
                static_cast<float>(i) * arc / (totalPointCount - 1) + (360.0f - arc) * 0.5f + rotation;
            const float radians = angle * engine::Mathf::Deg2Rad;
            ringAngles.cosSin.emplace_back(std::cos(radians), std::sin(radians));
        }
    }
    // The reference turned about the tangent by the angle, at the ring's radius.
    const auto [cosine, sine] = ringAngles.cosSin[static_cast<size_t>(currentIndex)];
    const Vector3 axis = point.tangent.Normalized();
    const Vector3& r = point.reference;
    const Vector3 turned =
        r * cosine + Vector3::Cross(axis, r) * sine + axis * (Vector3::Dot(axis, r) * (1 - cosine));
    return point.position + turned * (size + offset);
}

Vector3 MeshGenerationState::TubeFlatPlateCreator(const PointOnCurve& point, int currentIndex,
                                                  int totalPointCount, float size, float rotation,
                                                  float offset, float arc) const {
    const Vector3 a = TubePointCreator(point, 0, totalPointCount, size, rotation, offset, arc);
    const Vector3 b =
        TubePointCreator(point, totalPointCount - 1, totalPointCount, size, rotation, offset, arc);
    return Vector3::LerpUnclamped(
        a, b, MeshMath::Clamp01(static_cast<float>(currentIndex) / (totalPointCount - 1)));
}

Vector3 MeshGenerationState::ExtrudePointCreator(const PointOnCurve& point, int currentIndex,
                                                 int totalPointCount, float, float rotation, float offset,
                                                 float) const {
    const float fraction = static_cast<float>(currentIndex) / (totalPointCount - 1);
    Vector3 sectionReference, sectionTangent;
    const Vector3 q = extrudeSampler->SampleAt(point.distanceFromStartOfCurve, fraction, curve,
                                               sectionReference, sectionTangent, true);
    const MeshMath::Look look(point.tangent, point.reference);
    Vector3 normal = Vector3::Cross(sectionReference, sectionTangent);
    if (Vector3::Dot(look.Apply(sectionReference), point.tangent) < 0) normal = -normal;
    const Vector3 along = MeshMath::Rotate(rotation, point.tangent, look.Apply(q));
    const Vector3 out = MeshMath::Rotate(rotation, point.tangent, look.Apply(normal)).Normalized();
    return point.position + along + out * offset;
}

void MeshGenerationState::AddSeamPairs() {
    const int n = RingPointCount;
    const int rings = static_cast<int>(vertices.size()) / n;
    for (int g = 0; g < rings; ++g) smoothNormals.emplace_back(g * n, g * n + n - 1);
}

void MeshGenerationState::GenerateRings() {
    const MeshGenerationMode mode = data_.CurveType;
    RequirePointCount(RingPointCount, "ringPointCount");
    const int flatPoints = data_.FlatPointCount;
    if (mode == MeshGenerationMode::Flat || (mode == MeshGenerationMode::Cylinder && isPartialArc))
        RequirePointCount(flatPoints, "flatPointCount");
    if (mode == MeshGenerationMode::Extrude && !extrudeSampler)
        throw std::invalid_argument(
            "MeshGenerator: the snapshot has no extrude profile for the Extrude mode");
    if (!(curveLength > 0)) throw std::invalid_argument("MeshGenerator: the path has no length");

    sampled = curve.GetPointsWithSpacing(data_.VertexSampleDistance);
    if (IsClosedLoop) {
        // The last ring lies on the first, so the surface closes.
        PointOnCurve seam = sampled.front();
        seam.distanceFromStartOfCurve = curveLength;
        seam.time = 1;
        seam.segmentIndex = curve.NumSegments() - 1;
        sampled.push_back(seam);
    }
    const int k = static_cast<int>(sampled.size());
    numRings = k - 1;
    const bool open = !IsClosedLoop;
    const int n = RingPointCount;

    const size_t layerVertices = static_cast<size_t>(k) * static_cast<size_t>(std::max(n, flatPoints));
    vertices.reserve(2 * layerVertices + 4 * static_cast<size_t>(k) + 4 * static_cast<size_t>(n) + 2);
    colors.reserve(vertices.capacity());
    uvs.reserve(vertices.capacity());

    const TextureLayerSettings& main = data_.mainTextureLayer;
    const TextureLayerSettings& back = data_.backTextureLayer;
    const TextureLayerSettings& edge = data_.edgeTextureLayer;
    switch (mode) {
        case MeshGenerationMode::HollowTube:
            submeshes = &output->InitSubmeshes(open ? 4 : 3);
            CreatePointsAlongCurve(&MeshGenerationState::TubePointCreator, sampled, 0, n, main);
            CreatePointsAlongCurve(&MeshGenerationState::TubePointCreator, sampled, -1, n, back);
            if (!isPartialArc) AddSeamPairs();
            TrianglifyLayer(true, n, 0, 0);
            TrianglifyLayer(false, n, k * n, 1);
            if (isPartialArc) CreateEdgeVertsTrisAndUvs(GetEdgePointInfo(n), 2, edge, false);
            if (open) {
                CreateEndPlate(true, 0, &MeshGenerationState::TubePointCreator, n, 3, endTextureLayer, 0, -1,
                               false);
                CreateEndPlate(false, curveLength, &MeshGenerationState::TubePointCreator, n, 3,
                               endTextureLayer, 0, -1, false);
            }
            break;
        case MeshGenerationMode::Flat:
            submeshes = &output->InitSubmeshes(open ? 4 : 3);
            CreatePointsAlongCurve(&MeshGenerationState::RectanglePointCreator, sampled, 0.5f, flatPoints,
                                   main);
            CreatePointsAlongCurve(&MeshGenerationState::RectanglePointCreator, sampled, -0.5f, flatPoints,
                                   back);
            TrianglifyLayer(true, flatPoints, 0, 0);
            TrianglifyLayer(false, flatPoints, k * flatPoints, 1);
            CreateEdgeVertsTrisAndUvs(GetEdgePointInfo(flatPoints), 2, edge, false);
            if (open) {
                // The plate is the same straight strip whatever its point count.
                CreateEndPlate(true, 0, &MeshGenerationState::RectanglePointCreator, n, 3, endTextureLayer,
                               0.5f, -0.5f, false);
                CreateEndPlate(false, curveLength, &MeshGenerationState::RectanglePointCreator, n, 3,
                               endTextureLayer, 0.5f, -0.5f, false);
            }
            break;
        case MeshGenerationMode::Extrude:
            submeshes = &output->InitSubmeshes(open ? 4 : 3);
            extrudeSampler->RecalculateOpenCurveOnlyPoints(curve);
            CreatePointsAlongCurve(&MeshGenerationState::ExtrudePointCreator, sampled, 0.5f, n, main);
            CreatePointsAlongCurve(&MeshGenerationState::ExtrudePointCreator, sampled, -0.5f, n, back);
            TrianglifyLayer(true, n, k * n, 1);
            TrianglifyLayer(false, n, 0, 0);
            CreateEdgeVertsTrisAndUvs(GetEdgePointInfo(n), 2, edge, true);
            if (open) {
                CreateEndPlate(true, 0, &MeshGenerationState::ExtrudePointCreator, n, 3, endTextureLayer,
                               0.5f, -0.5f, true);
                CreateEndPlate(false, curveLength, &MeshGenerationState::ExtrudePointCreator, n, 3,
                               endTextureLayer, 0.5f, -0.5f, true);
            }
            break;
        case MeshGenerationMode::Cylinder:
            submeshes = &output->InitSubmeshes(open ? 3 : 2);
            CreatePointsAlongCurve(&MeshGenerationState::TubePointCreator, sampled, 0, n, main);
            if (isPartialArc)
                CreatePointsAlongCurve(&MeshGenerationState::TubeFlatPlateCreator, sampled, 0, flatPoints,
                                       back);
            else
                AddSeamPairs();
            TrianglifyLayer(true, n, 0, 0);
            if (isPartialArc) TrianglifyLayer(false, flatPoints, k * n, 1);
            if (open) CreateTubeEndPlates(2);
            break;
        default:
            break;
    }
    CreateNormals();
}

void MeshGenerationState::GenerateTiles() {
    output->autoRecalculateNormals = true;
    submeshes = &output->InitSubmeshes(1);
    if (!data_.meshToTile) return;
    ThreadMesh& tile = *data_.meshToTile;

    // The main axis of the tile is turned onto x, from 0 to meshLength, centred across.
    const Vector3 c = tile.bounds.center;
    const Vector3 e = tile.bounds.extents;
    MeshPrimaryAxis axis = data_.meshPrimaryAxis;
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
            meshLength = 2 * e.y;
            secondaryDimensionLength = std::max(e.x, e.z);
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
    if (!(meshLength > 0))
        throw std::invalid_argument("MeshGenerator: the tile mesh has no length along its main axis");
    for (Vector3& v : tile.verts) {  // TransformPoint
        v = rotation(v - c) + Vector3(meshLength / 2, 0, 0);
        v.x = std::max(v.x, 0.0f);
    }

    const bool stretch = data_.clampAndStretchMeshToCurve;
    const bool tileHasUVs = tile.uv.size() == tile.verts.size();
    auto& triangles = (*submeshes)[0];
    std::vector<int> indexMap(tile.verts.size());
    int base = 0;
    float farthest = 0;
    for (int t = 0; farthest < curveLength; ++t) {
        const float previousFarthest = farthest;
        int dropped = 0;
        farthest = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < tile.verts.size(); ++i) {
            const Vector3 v = tile.verts[i];
            const float d = stretch ? v.x / meshLength * curveLength
                                    : GetDistanceByArea((v.x + (data_.closeTilableMeshGap + meshLength) * t) /
                                                        secondaryDimensionLength);
            farthest = std::max(farthest, d);
            if (d > curveLength) {
                indexMap[i] = -1;
                ++dropped;
                continue;
            }
            indexMap[i] = static_cast<int>(i) - dropped;
            const PointOnCurve p = curve.GetPointAtDistance(d, true);
            const Vector3 up = MeshMath::Rotate(GetRotationAtDistance(d), p.tangent, p.reference);
            const Vector3 side = Vector3::Cross(up, p.tangent);
            const float m = GetSizeAtDistance(d) / secondaryDimensionLength;
            vertices.push_back(p.position + up * (m * v.y) + side * (m * v.z));
            colors.push_back(GetColorAtDistance(d));
            if (tileHasUVs) uvs.push_back(tile.uv[i]);
        }
        for (size_t i = 0; i + 2 < tile.tris.size(); i += 3) {
            const int a = indexMap.at(static_cast<size_t>(tile.tris[i]));
            const int b = indexMap.at(static_cast<size_t>(tile.tris[i + 1]));
            const int c2 = indexMap.at(static_cast<size_t>(tile.tris[i + 2]));
            if (a < 0 || b < 0 || c2 < 0) continue;
            triangles.push_back(static_cast<uint32_t>(a + base));
            triangles.push_back(static_cast<uint32_t>(b + base));
            triangles.push_back(static_cast<uint32_t>(c2 + base));
        }
        base += static_cast<int>(tile.verts.size()) - dropped;
        // One tile spans the whole path when stretched.
        if (stretch) break;
        if (farthest < curveLength && !(farthest > previousFarthest))
            throw std::invalid_argument("MeshGenerator: tile " + std::to_string(t) +
                                        " reaches no farther along the path than the one before it (check "
                                        "closeTilableMeshGap and the size profile)");
    }
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i], triangles[i + 2]);
}

}  // namespace Marrowby::Quillon
