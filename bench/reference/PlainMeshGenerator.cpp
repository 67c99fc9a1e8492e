/*
 * Builds a mesh by sampling the curve, laying a ring of vertices at each sample for each surface
 * layer, and joining neighbouring rings with triangles. Generate picks the mode, GenerateRings
 * adds layers, edges and end plates, and CreateNormals runs last, over the finished triangles. A
 * layer's shape comes from a point creator, a member function passed by pointer. Vertices, colours
 * and texture coordinates grow as parallel arrays and triangles find their corners by index
 * arithmetic, so the order in which parts are appended fixes the offsets.
 */
#include "bench/reference/PlainMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "curve/geometry/Errors.h"
#include "curve/mesh/MeshMath.h"
#include "engine/math/Mathf.h"

namespace plain {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

// Along the path and across it, placed by the layer's direction.
Vector2 Directed(const TextureLayerSettings& settings, float along, float across) {
    return settings.textureDirection == TextureDirection::x ? Vector2(along, across) : Vector2(across, along);
}

}  // namespace

// The array members refer to the arrays inside output, so output has to be declared, and thus
// built, before them.
PlainMeshGeneration::PlainMeshGeneration(MeshGeneratorData& data)
    : MeshGeneratorInputs(data),
      output(std::make_unique<MeshGeneratorOutput>()),
      vertices(output->vertices),
      normals(output->normals),
      colors(output->colors),
      uvs(output->uvs) {}

std::unique_ptr<MeshGeneratorOutput> PlainMeshGeneration::Generate() {
    const MeshGenerationMode mode = data_.CurveType;
    switch (mode) {
        case MeshGenerationMode::NoMesh:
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
    // Hands the arrays to the caller and leaves output null, so an object can generate a mesh only
    // once. NoMesh arrives here with the output as constructed.
    return std::move(output);
}

// The factor places a layer within the thickness: at thickness 0.2, factors 0.5 and -0.5 give
// offsets 0.1 and -0.1, while 0 and -1 give 0 and -0.2. A negative size is raised to 0.
PlainMeshGeneration::RingValues PlainMeshGeneration::GetColorSizeRotationThickness(float distance,
                                                                                   float offsetFactor) const {
    return {GetThicknessAtDistance(distance) * offsetFactor, std::max(0.0f, GetSizeAtDistance(distance)),
            GetRotationAtDistance(distance), GetColorAtDistance(distance)};
}

// Appends vertices and colours but no texture coordinates, which the caller must add to keep the
// arrays in step. The result is the length of the open chain of points, with no closing step from
// last to first; CreateUVS takes it as the ring's width.
float PlainMeshGeneration::CreateRing(PointCreator pointCreator, int pointsPerRing, float offsetFactor,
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

void PlainMeshGeneration::CreatePointsAlongCurve(PointCreator pointCreator,
                                                 const std::vector<PointOnCurve>& points, float offsetFactor,
                                                 int pointsPerRing,
                                                 const TextureLayerSettings& textureLayer) {
    std::vector<float> distances, ringLengths;
    for (const PointOnCurve& point : points) {
        distances.push_back(point.distanceFromStartOfCurve);
        ringLengths.push_back(CreateRing(pointCreator, pointsPerRing, offsetFactor, point));
    }
    CreateUVS(textureLayer, distances, ringLengths, pointsPerRing);
}

// Joins ring i to ring i + 1, starting from the layer's first vertex. With n = 4, start = 0, i = 1
// and j = 2, the corners are 6 and 7 in one ring and 10 and 11 in the next. A band has n - 1
// quads, because a full circle repeats its first point as its last.
void PlainMeshGeneration::TrianglifyLayer(bool isExterior, int pointsPerRing, int start, int submeshIndex) {
    const int n = pointsPerRing;
    for (int i = 0; i < numRings; ++i) {
        const int r = start + n * i;
        const int q = r + n;
        for (int j = 0; j < n - 1; ++j) {
            // Swapping the two sides of the quad reverses its winding, so the layer faces the
            // other way.
            if (isExterior)
                DrawQuad(r + j, r + j + 1, q + j, q + j + 1, submeshIndex);
            else
                DrawQuad(r + j + 1, r + j, q + j + 1, q + j, submeshIndex);
        }
    }
}

// Corners c and d lie opposite a and b, in the same order. The triangles share the diagonal from a
// to d and wind the same way, so swapping the pair a, b with the pair c, d turns the whole quad
// over.
void PlainMeshGeneration::DrawQuad(int a, int b, int c, int d, int submeshIndex) {
    DrawTri(a, d, c, submeshIndex);
    DrawTri(a, b, d, submeshIndex);
}

void PlainMeshGeneration::DrawTri(int a, int b, int c, int submeshIndex) {
    // GenerateRings must have set submeshes before a triangle is drawn.
    auto& triangles = (*submeshes)[static_cast<size_t>(submeshIndex)];
    triangles.push_back(static_cast<uint32_t>(a));
    triangles.push_back(static_cast<uint32_t>(b));
    triangles.push_back(static_cast<uint32_t>(c));
}

// Lays the points on a straight strip 2 * size wide: three points at size 2 sit at +2, 0 and -2
// along side. At least two points are needed, because the fraction divides by totalPointCount - 1.
Vector3 PlainMeshGeneration::RectanglePointCreator(const PointOnCurve& point, int currentIndex,
                                                   int totalPointCount, float size, float rotation,
                                                   float offset, float) const {
    const Vector3 up = MeshMath::Rotate(rotation, point.tangent, point.reference);
    const Vector3 side = Vector3::Cross(up, point.tangent).Normalized();
    const Vector3 center = point.position + up * offset;
    return Vector3::LerpUnclamped(
        center + side * size, center - side * size,
        MeshMath::Clamp01(static_cast<float>(currentIndex) / (totalPointCount - 1)));
}

// Spreads the points over arc degrees with both ends included, so at least two are needed. With
// arc 270, four points and no rotation, half the gap is 45 and the angles are 45, 135, 225 and
// 315. At arc 360 the first and last points coincide, which is the seam AddSeamPairs records.
Vector3 PlainMeshGeneration::TubePointCreator(const PointOnCurve& point, int currentIndex,
                                              int totalPointCount, float size, float rotation, float offset,
                                              float arc) const {
    // The missing part of a partial arc is centred on the rolled reference.
    const float angle =
        static_cast<float>(currentIndex) * arc / (totalPointCount - 1) + (360.0f - arc) * 0.5f + rotation;
    return point.position + MeshMath::Rotate(angle, point.tangent, point.reference) * (size + offset);
}

// Puts the points along the chord between the two ends of the arc, closing a partial tube with a
// flat face. Those ends do not depend on totalPointCount, so this layer can have a different count
// from the arc and still meet its edges.
Vector3 PlainMeshGeneration::TubeFlatPlateCreator(const PointOnCurve& point, int currentIndex,
                                                  int totalPointCount, float size, float rotation,
                                                  float offset, float arc) const {
    const Vector3 a = TubePointCreator(point, 0, totalPointCount, size, rotation, offset, arc);
    const Vector3 b =
        TubePointCreator(point, totalPointCount - 1, totalPointCount, size, rotation, offset, arc);
    return Vector3::LerpUnclamped(
        a, b, MeshMath::Clamp01(static_cast<float>(currentIndex) / (totalPointCount - 1)));
}

Vector3 PlainMeshGeneration::ExtrudePointCreator(const PointOnCurve& point, int currentIndex,
                                                 int totalPointCount, float, float rotation, float offset,
                                                 float) const {
    const float fraction = static_cast<float>(currentIndex) / (totalPointCount - 1);
    Vector3 sectionReference, sectionTangent;
    const Vector3 q = extrudeSampler->SampleAt(point.distanceFromStartOfCurve, fraction, curve,
                                               sectionReference, sectionTangent, true);
    const MeshMath::Look look(point.tangent, point.reference);
    Vector3 normal = Vector3::Cross(sectionReference, sectionTangent);
    // The cross product changes sign with the section's reference, so it is negated when that
    // reference runs against the path. This keeps the offset on a consistent side of the section.
    if (Vector3::Dot(look.Apply(sectionReference), point.tangent) < 0) normal = -normal;
    const Vector3 along = MeshMath::Rotate(rotation, point.tangent, look.Apply(q));
    const Vector3 out = MeshMath::Rotate(rotation, point.tangent, look.Apply(normal)).Normalized();
    return point.position + along + out * offset;
}

// Pairs the first and last vertex of each ring so far, such as (0, 4) and (5, 9) with five points.
// The ring count comes from vertices.size(), so this must run before edges and plates add vertices
// that are not full rings.
void PlainMeshGeneration::AddSeamPairs() {
    const int n = RingPointCount;
    const int rings = static_cast<int>(vertices.size()) / n;
    for (int g = 0; g < rings; ++g) smoothNormals.emplace_back(g * n, g * n + n - 1);
}

void PlainMeshGeneration::GenerateRings() {
    const MeshGenerationMode mode = data_.CurveType;
    const int flatPoints = data_.FlatPointCount;
    RequireRingInputs();

    sampled = curve.GetPointsWithSpacing(data_.VertexSampleDistance);
    CloseLoop(sampled);
    const int k = static_cast<int>(sampled.size());
    numRings = k - 1;
    const bool open = !IsClosedLoop;
    const int n = RingPointCount;

    const TextureLayerSettings& main = data_.mainTextureLayer;
    const TextureLayerSettings& back = data_.backTextureLayer;
    const TextureLayerSettings& edge = data_.edgeTextureLayer;
    switch (mode) {
        case MeshGenerationMode::HollowTube:
            // Submesh 0 is the main layer, 1 the back, 2 the edges and 3 the end plates, which
            // only an open path has. A full circle leaves 2 empty but keeps it, so the plates stay
            // at 3.
            submeshes = &output->InitSubmeshes(open ? 4 : 3);
            CreatePointsAlongCurve(&PlainMeshGeneration::TubePointCreator, sampled, 0, n, main);
            CreatePointsAlongCurve(&PlainMeshGeneration::TubePointCreator, sampled, -1, n, back);
            if (!isPartialArc) AddSeamPairs();
            TrianglifyLayer(true, n, 0, 0);
            // The second layer's vertices begin after k rings of n: with 10 samples and 8 points,
            // at 80.
            TrianglifyLayer(false, n, k * n, 1);
            if (isPartialArc) CreateEdgeVertsTrisAndUvs(GetEdgePointInfo(n), 2, edge, false);
            if (open) {
                CreateEndPlate(true, 0, &PlainMeshGeneration::TubePointCreator, n, 3, endTextureLayer, 0, -1,
                               false);
                CreateEndPlate(false, curveLength, &PlainMeshGeneration::TubePointCreator, n, 3,
                               endTextureLayer, 0, -1, false);
            }
            break;
        case MeshGenerationMode::Flat:
            submeshes = &output->InitSubmeshes(open ? 4 : 3);
            // The layers sit half the thickness to either side of the curve, whereas the hollow
            // tube keeps its first layer at the full size and offsets only the second.
            CreatePointsAlongCurve(&PlainMeshGeneration::RectanglePointCreator, sampled, 0.5f, flatPoints,
                                   main);
            CreatePointsAlongCurve(&PlainMeshGeneration::RectanglePointCreator, sampled, -0.5f, flatPoints,
                                   back);
            TrianglifyLayer(true, flatPoints, 0, 0);
            TrianglifyLayer(false, flatPoints, k * flatPoints, 1);
            CreateEdgeVertsTrisAndUvs(GetEdgePointInfo(flatPoints), 2, edge, false);
            if (open) {
                // The plate is the same straight strip whatever its point count.
                CreateEndPlate(true, 0, &PlainMeshGeneration::RectanglePointCreator, n, 3, endTextureLayer,
                               0.5f, -0.5f, false);
                CreateEndPlate(false, curveLength, &PlainMeshGeneration::RectanglePointCreator, n, 3,
                               endTextureLayer, 0.5f, -0.5f, false);
            }
            break;
        case MeshGenerationMode::Extrude:
            submeshes = &output->InitSubmeshes(open ? 4 : 3);
            // Must come before the first layer, since ExtrudePointCreator reads the sampler at
            // each point.
            extrudeSampler->RecalculateOpenCurveOnlyPoints(curve);
            CreatePointsAlongCurve(&PlainMeshGeneration::ExtrudePointCreator, sampled, 0.5f, n, main);
            CreatePointsAlongCurve(&PlainMeshGeneration::ExtrudePointCreator, sampled, -0.5f, n, back);
            // The windings are the reverse of the other modes, so the edges and end plates below
            // pass flip as true to match. The layers keep their usual submeshes: the second goes
            // to 1 and the first to 0.
            TrianglifyLayer(true, n, k * n, 1);
            TrianglifyLayer(false, n, 0, 0);
            CreateEdgeVertsTrisAndUvs(GetEdgePointInfo(n), 2, edge, true);
            if (open) {
                CreateEndPlate(true, 0, &PlainMeshGeneration::ExtrudePointCreator, n, 3, endTextureLayer,
                               0.5f, -0.5f, true);
                CreateEndPlate(false, curveLength, &PlainMeshGeneration::ExtrudePointCreator, n, 3,
                               endTextureLayer, 0.5f, -0.5f, true);
            }
            break;
        case MeshGenerationMode::Cylinder:
            submeshes = &output->InitSubmeshes(open ? 3 : 2);
            CreatePointsAlongCurve(&PlainMeshGeneration::TubePointCreator, sampled, 0, n, main);
            // A partial arc needs a flat face across its gap, while a full circle has a seam to
            // smooth instead and leaves submesh 1 empty.
            if (isPartialArc)
                CreatePointsAlongCurve(&PlainMeshGeneration::TubeFlatPlateCreator, sampled, 0, flatPoints,
                                       back);
            else
                AddSeamPairs();
            TrianglifyLayer(true, n, 0, 0);
            // The start is k * n, not k * flatPoints, because the layer before this one has n
            // points per ring.
            if (isPartialArc) TrianglifyLayer(false, flatPoints, k * n, 1);
            if (open) CreateTubeEndPlates(2);
            break;
        default:
            break;
    }
    CreateNormals();
}

// Adds pointsPerBand coordinates for each distance, so it must be called once for each batch of
// vertices, in the order they were appended. Giving up, right and center together makes flat mode
// project the vertices onto a plane; the tile and stretch modes ignore them.
void PlainMeshGeneration::CreateUVS(const TextureLayerSettings& settings,
                                    const std::vector<float>& distsFromStart,
                                    const std::vector<float>& thicknesses, int pointsPerBand,
                                    const Vector3* up, const Vector3* right, const Vector3* center) {
    const TextureGenerationMode mode = settings.textureGenMode;
    RequireTextureMode(mode);
    if (distsFromStart.empty() || pointsPerBand <= 0) return;

    const int n = pointsPerBand;
    const float total = distsFromStart.back();
    const float scale = settings.scale;
    const bool projected = up && right && center;
    float tiles = 0;
    for (size_t c = 0; c < distsFromStart.size(); ++c) {
        const float d = distsFromStart[c];
        const float w = thicknesses[c];
        // A band 6 long between widths 2 and 4 counts as 6 / 3 = 2 tiles. The sum carries on from
        // band to band, so the pattern does not restart at a ring.
        if (mode == TextureGenerationMode::Tile && c >= 1)
            // Square tiles however the width changes: a band's length over its mean width.
            tiles += (d - distsFromStart[c - 1]) / ((thicknesses[c - 1] + w) * 0.5f);
        for (int i = 0; i < n; ++i) {
            switch (mode) {
                case TextureGenerationMode::Flat:
                    if (projected) {
                        // uvs.size() is the index of the vertex whose coordinate is being added,
                        // which holds only while the two arrays are in step.
                        uvs.push_back(GetFlatUV(vertices[uvs.size()] - *center, settings, *right, *up));
                    } else {
                        // The fraction runs over n, so the last point gets 0.5 - 1/n.
                        const float v = w * scale * (-0.5f + static_cast<float>(i) / static_cast<float>(n));
                        uvs.push_back(Directed(settings, d * scale, v));
                    }
                    break;
                case TextureGenerationMode::Tile:
                    uvs.push_back(Directed(settings, tiles * scale, scale * static_cast<float>(i) / (n - 1)));
                    break;
                default:  // Stretch
                    // Distance is divided by the last entry, so the path's end maps to 1 whatever
                    // its length. The layer's scale is not applied.
                    uvs.push_back(Directed(settings, d / total, static_cast<float>(i) / (n - 1)));
                    break;
            }
        }
    }
}

// Reads the end points of the first two layers, which must fill the start of vertices with k rings
// of n each. With n = 4, k = 3 and i = 1, side 1 takes vertices 4 and 16 and side 2 takes 7 and
// 19.
std::vector<EdgePointInfo> PlainMeshGeneration::GetEdgePointInfo(int vertsPerRing) const {
    const int n = vertsPerRing;
    const int k = static_cast<int>(sampled.size());
    std::vector<EdgePointInfo> infos;
    for (int i = 0; i < k; ++i) {
        const size_t a = static_cast<size_t>(n * i);
        const size_t b = static_cast<size_t>(n * k + n * i);
        infos.push_back({sampled[static_cast<size_t>(i)].distanceFromStartOfCurve, vertices[a], vertices[b],
                         vertices[a + n - 1], vertices[b + n - 1]});
    }
    return infos;
}

// Closes the two long sides between the layers. The positions are added again instead of sharing
// the layers' vertices, because normals are summed by index and shared ones would round off the
// edge. The first pair has nothing behind it to join, so quads start from the second.
void PlainMeshGeneration::CreateEdgeVertsTrisAndUvs(const std::vector<EdgePointInfo>& edgePointInfos,
                                                    int submeshIndex,
                                                    const TextureLayerSettings& textureLayer, bool flip) {
    std::vector<float> distances, thicknesses;
    for (size_t i = 0; i < edgePointInfos.size(); ++i) {
        const EdgePointInfo& info = edgePointInfos[i];
        const int a = static_cast<int>(vertices.size());
        const int b = a + 1;
        vertices.push_back(info.side1Point1);
        vertices.push_back(info.side1Point2);
        const Color32 color = GetColorAtDistance(info.distanceAlongCurve);
        colors.push_back(color);
        colors.push_back(color);
        distances.push_back(info.distanceAlongCurve);
        thicknesses.push_back(GetThicknessAtDistance(info.distanceAlongCurve));
        if (i == 0) continue;
        if (flip)
            DrawQuad(a - 2, b - 2, a, b, submeshIndex);
        else
            DrawQuad(a, b, a - 2, b - 2, submeshIndex);
    }
    CreateUVS(textureLayer, distances, thicknesses, 2);

    // The other side faces the other way.
    for (size_t i = 0; i < edgePointInfos.size(); ++i) {
        const EdgePointInfo& info = edgePointInfos[i];
        const int c = static_cast<int>(vertices.size());
        const int e = c + 1;
        vertices.push_back(info.side2Point1);
        vertices.push_back(info.side2Point2);
        const Color32 color = GetColorAtDistance(info.distanceAlongCurve);
        colors.push_back(color);
        colors.push_back(color);
        if (i == 0) continue;
        if (flip)
            DrawQuad(c, e, c - 2, e - 2, submeshIndex);
        else
            DrawQuad(c - 2, e - 2, c, e, submeshIndex);
    }
    CreateUVS(textureLayer, distances, thicknesses, 2);
}

// Fills the gap between two offsets of the same ring at one end of the path. Both rings are new
// vertices, so the plate gets normals of its own.
void PlainMeshGeneration::CreateEndPlate(bool isStartPlate, float, PointCreator pointCreator,
                                         int pointsPerRing, int submeshIndex,
                                         const TextureLayerSettings& settings, float offset1, float offset2,
                                         bool flip) {
    const PointOnCurve& point = isStartPlate ? sampled.front() : sampled.back();
    const int n = pointsPerRing;
    const size_t s0 = vertices.size();
    CreateRing(pointCreator, n, offset1, point);
    CreateRing(pointCreator, n, offset2, point);

    // Interleave the two rings: A(j) at s0 + 2j, B(j) at s0 + 2j + 1.
    const std::vector<Vector3> ringVertices(vertices.begin() + static_cast<std::ptrdiff_t>(s0),
                                            vertices.end());
    const std::vector<Color32> ringColors(colors.begin() + static_cast<std::ptrdiff_t>(s0), colors.end());
    // Copies are read because interleaving in place would overwrite points not yet moved: A0 A1 A2
    // B0 B1 B2 becomes A0 B0 A1 B1 A2 B2. Each pair is then a band of two points for CreateUVS.
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
        vertices[s0 + 2 * j] = ringVertices[j];
        vertices[s0 + 2 * j + 1] = ringVertices[n + j];
        colors[s0 + 2 * j] = ringColors[j];
        colors[s0 + 2 * j + 1] = ringColors[n + j];
    }
    auto A = [&](int j) { return static_cast<int>(s0) + 2 * j; };
    auto B = [&](int j) { return static_cast<int>(s0) + 2 * j + 1; };

    std::vector<float> distances, thicknesses;
    if (n > 0) {
        // The first pair's width stands for the whole plate, while distance is measured along the
        // middle line between the rings.
        const float width = Vector3::Distance(vertices[A(0)], vertices[B(0)]);
        float running = 0;
        Vector3 previousMiddle;
        for (int j = 0; j < n; ++j) {
            const Vector3 middle = (vertices[A(j)] + vertices[B(j)]) * 0.5f;
            if (j >= 1) running += Vector3::Distance(previousMiddle, middle);
            previousMiddle = middle;
            distances.push_back(running);
            thicknesses.push_back(width);
        }
    }
    // A plate of radius size fills the unit square under the flat rule at scale 1; a plate of size 0
    // maps to the centre.
    const float size = GetSizeAtDistance(point.distanceFromStartOfCurve);
    const float inverse = size != 0 ? 1 / (2 * size) : 0;
    const Vector3 up = point.reference * inverse;
    const Vector3 right = Vector3::Cross(point.reference, point.tangent) * inverse;
    const Vector3 center = point.position;
    CreateUVS(settings, distances, thicknesses, 2, &up, &right, &center);

    for (int j = 0; j + 1 < n; ++j) {
        // The two ends must face opposite ways, and flip reverses both: without it, the start
        // plate takes the second order and the end plate the first.
        if (flip == isStartPlate)
            DrawQuad(A(j + 1), B(j + 1), A(j), B(j), submeshIndex);
        else
            DrawQuad(A(j), B(j), A(j + 1), B(j + 1), submeshIndex);
    }
}

// A plate is n copied ring points followed by a centre. With n = 8 and s0 = 80, the first centre
// is 88, the second plate starts at 89 and its centre is 97. The submesh reaches
// TrianglifyRingToCenter through plateSubmesh, so it is set first.
void PlainMeshGeneration::CreateTubeEndPlates(int submeshIndex) {
    const int n = RingPointCount;
    const int s0 = static_cast<int>(vertices.size());
    plateSubmesh = submeshIndex;
    AddPlate(0, true);
    // The first layer has numRings + 1 rings, so its last one starts at n * numRings.
    AddPlate(n * numRings, false);
    const int s1 = s0 + n + 1;
    TrianglifyRingToCenter(s0, s0 + n, true);
    TrianglifyRingToCenter(s1, s1 + n, false);
}

void PlainMeshGeneration::AddPlate(int baseOffset, bool start) {
    const float d = start ? 0 : curveLength;
    const Color32 color = GetColorAtDistance(d);
    const PointOnCurve p = curve.GetPointAtDistance(d, true);
    const float size = GetSizeAtDistance(d);
    const float inverse = size != 0 ? 1 / (2 * size) : 0;
    const Vector3 up = p.reference * inverse;
    const Vector3 right = Vector3::Cross(p.reference, p.tangent) * inverse;
    // Always mapped flat, whatever the end layer's mode.
    Vector3 sum;
    for (int j = 0; j < RingPointCount; ++j) {
        // Held by value, since push_back may reallocate the array it was read from.
        const Vector3 v = vertices[static_cast<size_t>(baseOffset + j)];
        vertices.push_back(v);
        colors.push_back(color);
        uvs.push_back(GetFlatUV(v - p.position, endTextureLayer, right, up));
        sum += v;
    }
    const Vector3 centre = sum / static_cast<float>(RingPointCount);
    vertices.push_back(centre);
    colors.push_back(color);
    uvs.push_back(GetFlatUV(centre - p.position, endTextureLayer, right, up));
}

void PlainMeshGeneration::TrianglifyRingToCenter(int baseIndex, int centerIndex, bool invert) {
    const int n = RingPointCount;
    for (int j = 0; j < n; ++j) {
        // The wrap joins the last point back to the first. Across the gap of a partial arc this
        // makes a real triangle; on a full circle the two points coincide and it has next to no
        // area.
        const int next = (j + 1) % n;
        if (invert)
            DrawTri(baseIndex + j, centerIndex, baseIndex + next, plateSubmesh);
        else
            DrawTri(baseIndex + j, baseIndex + next, centerIndex, plateSubmesh);
    }
}

void PlainMeshGeneration::CreateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (const auto& triangles : *submeshes) {
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
            // Faces are not weighted by their area.
            Vector3 face = Vector3::Cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
            const float length = face.Magnitude();
            // A triangle with next to no area adds nothing, which avoids dividing by a length near
            // zero.
            face = length > engine::Mathf::EPSILON ? face * (1 / length) : Vector3::zero();
            normals[i0] += face;
            normals[i1] += face;
            normals[i2] += face;
        }
    }
    // Done after the faces are summed and before scaling to unit length: both ends of a ring get
    // the same total, so the seam shades as one surface.
    for (const auto& [x, y] : smoothNormals) {
        const Vector3 shared = normals[static_cast<size_t>(x)] + normals[static_cast<size_t>(y)];
        normals[static_cast<size_t>(x)] = shared;
        normals[static_cast<size_t>(y)] = shared;
    }
    for (Vector3& normal : normals) {
        const float length = normal.Magnitude();
        // A vertex without triangles, or whose faces cancel out, ends with a zero normal.
        normal = length > engine::Mathf::EPSILON ? normal * (1 / length) : Vector3::zero();
    }
}

std::unique_ptr<MeshGeneratorOutput> GenerateRingMesh(MeshGeneratorData& data) {
    return PlainMeshGeneration(data).Generate();
}

}  // namespace plain
