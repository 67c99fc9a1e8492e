// Texture coordinates, edge strips, end plates and normals of the ring modes.
#include <algorithm>
#include <string>
#include <vector>

#include "curve/mesh/MeshGenerationState.h"
#include "curve/mesh/MeshMath.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

void MeshGenerationState::CreateUVS(const TextureLayerSettings& settings, int start,
                                    const float* distsFromStart, const float* widths, int bands,
                                    int pointsPerBand, const Vector3* up, const Vector3* right,
                                    const Vector3* center) {
    const TextureGenerationMode mode = settings.textureGenMode;
    RequireTextureMode(mode);
    if (bands <= 0 || pointsPerBand <= 0) return;

    const int n = pointsPerBand;
    const float total = distsFromStart[bands - 1];
    const float scale = settings.scale;
    Vector2* uv = &uvs[static_cast<size_t>(start)];
    if (mode == TextureGenerationMode::Flat && up && right && center) {
        // Each vertex projected onto the plane of right and up around the centre.
        const Vector3* vertex = &vertices[static_cast<size_t>(start)];
        for (int c = 0; c < bands * n; ++c) uv[c] = GetFlatUV(vertex[c] - *center, settings, *right, *up);
        return;
    }
    // The across coordinate of each point of a band.
    std::vector<float> across(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        // The flat rule's fraction runs over n, so the last point gets 0.5 - 1/n.
        across[static_cast<size_t>(i)] = mode == TextureGenerationMode::Flat
                                             ? -0.5f + f / static_cast<float>(n)
                                         : mode == TextureGenerationMode::Tile ? scale * f / (n - 1)
                                                                               : f / (n - 1);
    }
    const bool alongX = settings.textureDirection == TextureDirection::x;
    float tiles = 0;
    for (int c = 0; c < bands; ++c, uv += n) {
        const float d = distsFromStart[c];
        const float w = widths[c];
        float along;
        switch (mode) {
            case TextureGenerationMode::Flat:
                along = d * scale;
                for (int i = 0; i < n; ++i) {
                    const float v = w * scale * across[static_cast<size_t>(i)];
                    uv[i] = alongX ? Vector2(along, v) : Vector2(v, along);
                }
                continue;
            case TextureGenerationMode::Tile:
                // Square tiles however the width changes: a band's length over its mean width.
                if (c >= 1) tiles += (d - distsFromStart[c - 1]) / ((widths[c - 1] + w) * 0.5f);
                along = tiles * scale;
                break;
            default:  // Stretch
                along = d / total;
                break;
        }
        for (int i = 0; i < n; ++i) {
            const float a = across[static_cast<size_t>(i)];
            uv[i] = alongX ? Vector2(along, a) : Vector2(a, along);
        }
    }
}

void MeshGenerationState::CreateEdgeVertsTrisAndUvs(int vertsPerRing, int submeshIndex,
                                                    const TextureLayerSettings& textureLayer, bool flip) {
    // The first (side 1) and last (side 2) point of each ring of layers A (from vertex 0) and B.
    const int n = vertsPerRing;
    const int k = static_cast<int>(sampled.size());
    for (int side = 0; side < 2; ++side) {
        const int start = AppendVertices(2 * k);
        const int corner = side == 0 ? 0 : n - 1;
        for (int i = 0; i < k; ++i) {
            const int a = start + 2 * i, b = a + 1;
            vertices[static_cast<size_t>(a)] = vertices[static_cast<size_t>(n * i + corner)];
            vertices[static_cast<size_t>(b)] = vertices[static_cast<size_t>(n * k + n * i + corner)];
            colors[static_cast<size_t>(a)] = colors[static_cast<size_t>(b)] =
                profiles_[static_cast<size_t>(i)].color;
            if (i == 0) continue;
            // The two sides face opposite ways.
            if ((side == 0) == flip)
                DrawQuad(a - 2, b - 2, a, b, submeshIndex);
            else
                DrawQuad(a, b, a - 2, b - 2, submeshIndex);
        }
        CreateUVS(textureLayer, start, distances_.data(), thicknesses.data(), k, 2);
    }
}

void MeshGenerationState::CreateTubeEndPlates(int submeshIndex) {
    const int n = RingPointCount;
    const int s0 = vertexEnd_;
    AddPlate(0, true);
    AddPlate(n * numRings, false);
    const int s1 = s0 + n + 1;
    TrianglifyRingToCenter(s0, s0 + n, true, submeshIndex);
    TrianglifyRingToCenter(s1, s1 + n, false, submeshIndex);
}

void MeshGenerationState::AddPlate(int baseOffset, bool start) {
    const float d = start ? 0 : curveLength;
    const Color32 color = GetColorAtDistance(d);
    const PointOnCurve p = curve.GetPointAtDistance(d, true);
    const float size = GetSizeAtDistance(d);
    const float inverse = size != 0 ? 1 / (2 * size) : 0;
    const Vector3 up = p.reference * inverse;
    const Vector3 right = Vector3::Cross(p.reference, p.tangent) * inverse;
    // Always mapped flat, whatever the end layer's mode. The ring's copies, then the centre.
    const int n = RingPointCount;
    const size_t plate = static_cast<size_t>(AppendVertices(n + 1));
    Vector3 sum;
    for (int j = 0; j < n; ++j) {
        const Vector3 v = vertices[static_cast<size_t>(baseOffset + j)];
        vertices[plate + static_cast<size_t>(j)] = v;
        uvs[plate + static_cast<size_t>(j)] = GetFlatUV(v - p.position, endTextureLayer, right, up);
        sum += v;
    }
    const Vector3 centre = sum / static_cast<float>(n);
    vertices[plate + static_cast<size_t>(n)] = centre;
    uvs[plate + static_cast<size_t>(n)] = GetFlatUV(centre - p.position, endTextureLayer, right, up);
    std::fill_n(colors.begin() + static_cast<std::ptrdiff_t>(plate), n + 1, color);
}

void MeshGenerationState::TrianglifyRingToCenter(int baseIndex, int centerIndex, bool invert,
                                                 int submeshIndex) {
    const int n = RingPointCount;
    for (int j = 0; j < n; ++j) {
        const int next = (j + 1) % n;
        if (invert)
            DrawTri(baseIndex + j, centerIndex, baseIndex + next, submeshIndex);
        else
            DrawTri(baseIndex + j, baseIndex + next, centerIndex, submeshIndex);
    }
}

void MeshGenerationState::CreateNormals() {
    // The faces have added their normals (DrawTri); the seam pairs share theirs.
    for (const auto& [x, y] : smoothNormals) {
        const Vector3 shared = normals[static_cast<size_t>(x)] + normals[static_cast<size_t>(y)];
        normals[static_cast<size_t>(x)] = shared;
        normals[static_cast<size_t>(y)] = shared;
    }
    // Every normal normalized, as a face's is, a run at a time.
    constexpr size_t RUN = 256;
    float x[RUN], y[RUN], z[RUN];
    for (size_t first = 0; first < normals.size(); first += RUN) {
        const size_t count = std::min(RUN, normals.size() - first);
        Vector3* run = &normals[first];
        for (size_t t = 0; t < count; ++t) x[t] = run[t].x, y[t] = run[t].y, z[t] = run[t].z;
        MeshMath::NormalizeFaces(x, y, z, static_cast<int>(count));
        for (size_t t = 0; t < count; ++t) run[t] = Vector3(x[t], y[t], z[t]);
    }
}

}  // namespace Marrowby::Quillon
