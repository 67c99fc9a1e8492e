// Texture coordinates, edge strips, end plates and normals of the ring modes.
#include <string>

#include "curve/geometry/Errors.h"
#include "curve/mesh/MeshGenerationState.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

std::string ModeName(TextureGenerationMode mode) {
    switch (mode) {
        case TextureGenerationMode::Stretch:
            return "Stretch";
        case TextureGenerationMode::Tile:
            return "Tile";
        case TextureGenerationMode::Flat:
            return "Flat";
    }
    return std::to_string(static_cast<int>(mode));
}

// Along the path and across it, placed by the layer's direction.
Vector2 Directed(const TextureLayerSettings& settings, float along, float across) {
    return settings.textureDirection == TextureDirection::x ? Vector2(along, across) : Vector2(across, along);
}

}  // namespace

void MeshGenerationState::CreateUVS(const TextureLayerSettings& settings,
                                    const std::vector<float>& distsFromStart,
                                    const std::vector<float>& thicknesses, int pointsPerBand,
                                    const Vector3* up, const Vector3* right, const Vector3* center) {
    const TextureGenerationMode mode = settings.textureGenMode;
    if (mode != TextureGenerationMode::Stretch && mode != TextureGenerationMode::Tile &&
        mode != TextureGenerationMode::Flat)
        throw NotImplementedError("TextureGenerationMode '" + ModeName(mode) + "' is not yet supported");
    if (distsFromStart.empty() || pointsPerBand <= 0) return;

    const int n = pointsPerBand;
    const float total = distsFromStart.back();
    const float scale = settings.scale;
    const bool projected = up && right && center;
    float tiles = 0;
    for (size_t c = 0; c < distsFromStart.size(); ++c) {
        const float d = distsFromStart[c];
        const float w = thicknesses[c];
        if (mode == TextureGenerationMode::Tile && c >= 1)
            // Square tiles however the width changes: a band's length over its mean width.
            tiles += (d - distsFromStart[c - 1]) / ((thicknesses[c - 1] + w) * 0.5f);
        for (int i = 0; i < n; ++i) {
            switch (mode) {
                case TextureGenerationMode::Flat:
                    if (projected) {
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
                    uvs.push_back(Directed(settings, d / total, static_cast<float>(i) / (n - 1)));
                    break;
            }
        }
    }
}

Vector2 MeshGenerationState::GetFlatUV(Vector3 relative, const TextureLayerSettings& settings, Vector3 right,
                                       Vector3 up) {
    const float a = Vector3::Dot(relative, right) * settings.scale;
    const float b = Vector3::Dot(relative, up) * settings.scale;
    return settings.textureDirection == TextureDirection::x ? Vector2(a + 0.5f, b + 0.5f)
                                                            : Vector2(b + 0.5f, a + 0.5f);
}

std::vector<EdgePointInfo> MeshGenerationState::GetEdgePointInfo(int vertsPerRing) const {
    const int n = vertsPerRing;
    const int k = static_cast<int>(sampled.size());
    std::vector<EdgePointInfo> infos;
    infos.reserve(sampled.size());
    for (int i = 0; i < k; ++i) {
        const size_t a = static_cast<size_t>(n * i);
        const size_t b = static_cast<size_t>(n * k + n * i);
        infos.push_back({sampled[static_cast<size_t>(i)].distanceFromStartOfCurve, vertices[a], vertices[b],
                         vertices[a + n - 1], vertices[b + n - 1]});
    }
    return infos;
}

void MeshGenerationState::CreateEdgeVertsTrisAndUvs(const std::vector<EdgePointInfo>& edgePointInfos,
                                                    int submeshIndex,
                                                    const TextureLayerSettings& textureLayer, bool flip) {
    std::vector<float> distances, thicknesses;
    distances.reserve(edgePointInfos.size());
    thicknesses.reserve(edgePointInfos.size());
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

void MeshGenerationState::CreateEndPlate(bool isStartPlate, float, PointCreator pointCreator,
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
        if (flip == isStartPlate)
            DrawQuad(A(j + 1), B(j + 1), A(j), B(j), submeshIndex);
        else
            DrawQuad(A(j), B(j), A(j + 1), B(j + 1), submeshIndex);
    }
}

void MeshGenerationState::CreateTubeEndPlates(int submeshIndex) {
    const int n = RingPointCount;
    const int s0 = static_cast<int>(vertices.size());
    plateSubmesh = submeshIndex;
    AddPlate(0, true);
    AddPlate(n * numRings, false);
    const int s1 = s0 + n + 1;
    TrianglifyRingToCenter(s0, s0 + n, true);
    TrianglifyRingToCenter(s1, s1 + n, false);
}

void MeshGenerationState::AddPlate(int baseOffset, bool start) {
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

void MeshGenerationState::TrianglifyRingToCenter(int baseIndex, int centerIndex, bool invert) {
    const int n = RingPointCount;
    for (int j = 0; j < n; ++j) {
        const int next = (j + 1) % n;
        if (invert)
            DrawTri(baseIndex + j, centerIndex, baseIndex + next, plateSubmesh);
        else
            DrawTri(baseIndex + j, baseIndex + next, centerIndex, plateSubmesh);
    }
}

void MeshGenerationState::CreateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (const auto& triangles : *submeshes) {
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
            // Faces are not weighted by their area.
            Vector3 face = Vector3::Cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
            const float length = face.Magnitude();
            face = length > engine::Mathf::Epsilon ? face * (1 / length) : Vector3::zero();
            normals[i0] += face;
            normals[i1] += face;
            normals[i2] += face;
        }
    }
    for (const auto& [x, y] : smoothNormals) {
        const Vector3 shared = normals[static_cast<size_t>(x)] + normals[static_cast<size_t>(y)];
        normals[static_cast<size_t>(x)] = shared;
        normals[static_cast<size_t>(y)] = shared;
    }
    for (Vector3& normal : normals) {
        const float length = normal.Magnitude();
        normal = length > engine::Mathf::Epsilon ? normal * (1 / length) : Vector3::zero();
    }
}

}  // namespace Marrowby::Quillon
