// The grid triangulation with its normals, texture coordinates, edge strips, end plates and the last
// normals of the ring modes.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <type_traits>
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
    std::vector<float> scaled(mode == TextureGenerationMode::Flat ? across.size() : 0);
    // A band's coordinates: `along` with each across coordinate.
    const auto band = [&](float along, const std::vector<float>& acrossOfBand) {
        MeshMath::Pairs(along, acrossOfBand.data(), n, alongX, uv);
    };
    float tiles = 0;
    for (int c = 0; c < bands; ++c, uv += n) {
        const float d = distsFromStart[c];
        const float w = widths[c];
        switch (mode) {
            case TextureGenerationMode::Flat:
                for (int i = 0; i < n; ++i)
                    scaled[static_cast<size_t>(i)] = w * scale * across[static_cast<size_t>(i)];
                band(d * scale, scaled);
                break;
            case TextureGenerationMode::Tile:
                // Square tiles however the width changes: a band's length over its mean width.
                if (c >= 1) tiles += (d - distsFromStart[c - 1]) / ((widths[c - 1] + w) * 0.5f);
                band(tiles * scale, across);
                break;
            default:  // Stretch
                band(d / total, across);
                break;
        }
    }
}

namespace {

// A corner of a grid quad as 2 x ring + point: ring 0 is the band's first, point 0 is point j.
struct QuadCorners {
    int a, b, c, d;
};

}  // namespace

template <MeshGenerationState::GridQuads quads>
void MeshGenerationState::TrianglifyGrid(int pointsPerRing, int start, int rings, int submeshIndex,
                                         bool shareSeams, float* ringLengths) {
    using MeshMath::Float4, MeshMath::Load, MeshMath::Store;
    constexpr QuadCorners q = quads == GridQuads::Exterior   ? QuadCorners{0, 1, 2, 3}
                              : quads == GridQuads::Interior ? QuadCorners{1, 0, 3, 2}
                                                             : QuadCorners{2, 3, 0, 1};
    // DrawQuad(a, b, c, d) makes (a, d, c) and (a, b, d).
    constexpr auto inFirst = [](int corner) { return corner != q.b; };
    constexpr auto inSecond = [](int corner) { return corner != q.c; };
    const int n = pointsPerRing;
    // A run of rings at a time, as lists of floats: the points of the run's rings and the one after in
    // `px, py, pz`, point j of ring r at r * n + j; the faces of band b (between rings b and b + 1) of
    // the quad j in `f1*` (a, d, c) and `f2*` (a, b, d) at slot (b + 1) * n + j, where slot j = n - 1
    // and the bands before the path's first ring and after its last are zero; the finished normals of the
    // run's rings in `nx, ny, nz`. Point w = r * n + j meets the quads (r - 1, j - 1), (r - 1, j),
    // (r, j - 1) and (r, j), in the order of the list, at the slots w - 1, w, w + n - 1 and w + n, as
    // their corners 3, 2, 1 and 0; adding zero for a missing face leaves the sum as it is, since a sum
    // from zero is never -0.
    const int runRings = std::max(1, 1024 / n);
    const size_t size = static_cast<size_t>((runRings + 2) * n + 8);
    std::vector<float> buffer(12 * size + 1);
    float* const px = buffer.data();
    float *const py = px + size, *const pz = py + size;
    // One zero before the faces, for slot -1.
    float *const f1x = pz + size + 1, *const f1y = f1x + size, *const f1z = f1y + size;
    float *const f2x = f1z + size, *const f2y = f2x + size, *const f2z = f2y + size;
    float *const nx = f2z + size, *const ny = nx + size, *const nz = ny + size;
    // Per slot of a run, the magnitude a face must exceed not to be zero: none for slot n - 1.
    std::vector<float> limits(size);
    for (size_t s = 0; s < size; ++s)
        limits[s] = static_cast<int>(s % static_cast<size_t>(n)) == n - 1
                        ? std::numeric_limits<float>::infinity()
                        : engine::Mathf::EPSILON;
    // The point of a quad's corner from the quad's slot in its band.
    constexpr auto from = [](int corner, int ringLength) { return (corner / 2) * ringLength + corner % 2; };
    const int oa = from(q.a, n), ob = from(q.b, n), oc = from(q.c, n), od = from(q.d, n);
    const auto roundUp = [](int count) { return (count + 3) / 4 * 4; };
    // The triangles of band 0; every other band's are those plus its first vertex.
    std::vector<uint32_t> bandTriangles;
    bandTriangles.reserve(6 * static_cast<size_t>(n - 1));
    for (int j = 0; j + 1 < n; ++j)
        for (int corner : {q.a, q.d, q.c, q.a, q.b, q.d})
            bandTriangles.push_back(static_cast<uint32_t>(from(corner, n) + j));
    const size_t perBand = bandTriangles.size();

    for (int r0 = 0; r0 < rings; r0 += runRings) {
        const int r1 = std::min(rings, r0 + runRings);
        const int bands = std::min(r1, rings - 1) - r0;
        MeshMath::SplitPoints(&vertices[static_cast<size_t>(start + r0 * n)], (bands + 1) * n, px, py, pz);
        if (ringLengths) {
            // From each point to the next, four at a time (those from a ring's last point to the next
            // ring's first are not used), in `nx` for now; then summed ring by ring in order.
            const int count = (r1 - r0) * n;
            for (int t = 0; t + 1 < count; t += 4) {
                const Float4 dx = Load(px + t) - Load(px + t + 1);
                const Float4 dy = Load(py + t) - Load(py + t + 1);
                const Float4 dz = Load(pz + t) - Load(pz + t + 1);
                Store(MeshMath::Sqrt(dx * dx + dy * dy + dz * dz), nx + t);
            }
            for (int r = 0; r < r1 - r0; ++r) {
                const float* step = nx + r * n;
                float length = 0;
                for (int j = 0; j + 1 < n; ++j) length += step[j];
                ringLengths[r0 + r] = length;
            }
        }
        const int faceEnd = roundUp(bands * n);
        for (int s = 0; s < faceEnd; s += 4) {
            const auto at = [&](int offset) {
                const int i = s + offset;
                return std::array<Float4, 3>{Load(px + i), Load(py + i), Load(pz + i)};
            };
            const auto [ax, ay, az] = at(oa);
            const auto [bx, by, bz] = at(ob);
            const auto [cx, cy, cz] = at(oc);
            const auto [dx, dy, dz] = at(od);
            const Float4 limit = Load(&limits[static_cast<size_t>(s)]);
            const int slot = n + s;
            const auto face = [&](Float4 ux, Float4 uy, Float4 uz, Float4 vx, Float4 vy, Float4 vz, float* x,
                                  float* y, float* z) {
                Float4 cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
                MeshMath::NormalizeFaces(cx, cy, cz, limit);
                Store(cx, x + slot);
                Store(cy, y + slot);
                Store(cz, z + slot);
            };
            face(dx - ax, dy - ay, dz - az, cx - ax, cy - ay, cz - az, f1x, f1y, f1z);
            face(bx - ax, by - ay, bz - az, dx - ax, dy - ay, dz - az, f2x, f2y, f2z);
        }
        // No band after the last ring (and nothing from the lanes beyond the run's faces).
        for (float* face : {f1x, f1y, f1z, f2x, f2y, f2z})
            std::fill(face + (bands + 1) * n, face + (r1 - r0 + 1) * n + 4, 0.0f);

        const int count = (r1 - r0) * n;
        for (int w = 0; w < roundUp(count); w += 4) {
            Float4 x{}, y{}, z{};
            const auto add = [&](const float* fx, const float* fy, const float* fz, int slot) {
                x += Load(fx + slot);
                y += Load(fy + slot);
                z += Load(fz + slot);
            };
            const auto quad = [&](auto corner, int slot) {
                if constexpr (inFirst(corner)) add(f1x, f1y, f1z, slot);
                if constexpr (inSecond(corner)) add(f2x, f2y, f2z, slot);
            };
            quad(std::integral_constant<int, 3>{}, w - 1);
            quad(std::integral_constant<int, 2>{}, w);
            quad(std::integral_constant<int, 1>{}, w + n - 1);
            quad(std::integral_constant<int, 0>{}, w + n);
            if (!shareSeams) MeshMath::NormalizeFaces(x, y, z);
            Store(x, nx + w);
            Store(y, ny + w);
            Store(z, nz + w);
        }
        if (shareSeams) {
            for (int r = 0; r < r1 - r0; ++r) {
                for (float* normal : {nx, ny, nz}) {
                    float* ring = normal + r * n;
                    ring[0] = ring[n - 1] = ring[0] + ring[n - 1];
                }
            }
            MeshMath::NormalizeFaces(nx, ny, nz, count);
        }
        MeshMath::JoinPoints(nx, ny, nz, count, &normals[static_cast<size_t>(start + r0 * n)]);

        const size_t list = static_cast<size_t>(submeshIndex);
        uint32_t* triangle = (*submeshes)[list].data() + triangleEnds_[list];
        for (int band = r0; band < r0 + bands; ++band, triangle += perBand)
            MeshMath::AddToEach(bandTriangles.data(), perBand, static_cast<uint32_t>(start + band * n),
                                triangle);
        triangleEnds_[list] = static_cast<size_t>(triangle - (*submeshes)[list].data());
        // The run's last band is the next run's band -1.
        if (r1 < rings)
            for (float* face : {f1x, f1y, f1z, f2x, f2y, f2z})
                std::copy(face + bands * n, face + (bands + 1) * n, face);
    }
    gridEnd_ = std::max(gridEnd_, start + rings * n);
}

template <MeshGenerationState::GridQuads quads>
void MeshGenerationState::TrianglifyLayer(int pointsPerRing, int start, int submeshIndex, bool shareSeams,
                                          const TextureLayerSettings& layer) {
    const int k = static_cast<int>(sampled.size());
    // The stretched rule does not read the widths.
    std::vector<float> ringLengths(static_cast<size_t>(k));
    const bool measured = layer.textureGenMode != TextureGenerationMode::Stretch;
    TrianglifyGrid<quads>(pointsPerRing, start, k, submeshIndex, shareSeams,
                          measured ? ringLengths.data() : nullptr);
    CreateUVS(layer, start, distances_.data(), ringLengths.data(), k, pointsPerRing);
}

template void MeshGenerationState::TrianglifyLayer<MeshGenerationState::GridQuads::Exterior>(
    int, int, int, bool, const TextureLayerSettings&);
template void MeshGenerationState::TrianglifyLayer<MeshGenerationState::GridQuads::Interior>(
    int, int, int, bool, const TextureLayerSettings&);

void MeshGenerationState::CreateEdgeVertsTrisAndUvs(int vertsPerRing, int submeshIndex,
                                                    const TextureLayerSettings& textureLayer, bool flip) {
    // The first (side 1) and last (side 2) point of each ring of layers A (from vertex 0) and B, as
    // rings of two points.
    const int n = vertsPerRing;
    const int k = static_cast<int>(sampled.size());
    for (int side = 0; side < 2; ++side) {
        const int start = AppendVertices(2 * k);
        const int corner = side == 0 ? 0 : n - 1;
        for (int i = 0; i < k; ++i) {
            const size_t a = static_cast<size_t>(start + 2 * i);
            vertices[a] = vertices[static_cast<size_t>(n * i + corner)];
            vertices[a + 1] = vertices[static_cast<size_t>(n * k + n * i + corner)];
            colors[a] = colors[a + 1] = profiles_[static_cast<size_t>(i)].color;
        }
        // The two sides face opposite ways.
        if ((side == 0) == flip)
            TrianglifyGrid<GridQuads::Exterior>(2, start, k, submeshIndex, false);
        else
            TrianglifyGrid<GridQuads::NextRingFirst>(2, start, k, submeshIndex, false);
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
    // The faces of the plates have added their normals (DrawTri); every such normal normalized, as a
    // face's is, a run at a time.
    constexpr size_t RUN = 256;
    float x[RUN], y[RUN], z[RUN];
    for (size_t first = static_cast<size_t>(gridEnd_); first < normals.size(); first += RUN) {
        const size_t count = std::min(RUN, normals.size() - first);
        Vector3* run = &normals[first];
        for (size_t t = 0; t < count; ++t) x[t] = run[t].x, y[t] = run[t].y, z[t] = run[t].z;
        MeshMath::NormalizeFaces(x, y, z, static_cast<int>(count));
        for (size_t t = 0; t < count; ++t) run[t] = Vector3(x[t], y[t], z[t]);
    }
}

}  // namespace Marrowby::Quillon
