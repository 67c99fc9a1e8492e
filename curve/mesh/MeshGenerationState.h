#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/PointOnCurve.h"
#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/MeshGeneratorInputs.h"
#include "curve/mesh/MeshGeneratorOutput.h"
#include "curve/mesh/TextureLayerSettings.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// One run of the mesh generator: the snapshot's inputs and the lists being built.
//
// The ring modes know every count before the first vertex, so the lists are sized once and each group
// (layer, edge strip, plate) is written at its own place: layer A, its texture coordinates, layer B, its
// coordinates, then edge strips, then end plates, each with their coordinates. The profiles are read
// once per sampled point and shared by the rings, strips and plates there; the two layers of a ring
// mode are written in one pass, since their points differ only by the offset along one direction. The
// layers and edge strips get their finished normals as they are triangulated (TrianglifyGrid); only
// the plates' faces are added up for CreateNormals. Each value is computed with the operations, in the
// order, of the plain generator (four values side by side where the lanes allow, each rounding as alone),
// so the lists are the plain generator's bit for bit.
class MeshGenerationState : public MeshGeneratorInputs {
public:
    explicit MeshGenerationState(MeshGeneratorData& data);

    std::unique_ptr<MeshGeneratorOutput> Generate();

    // The profile values at one sampled point: what every ring, strip and plate there reads.
    struct RingProfile {
        float size;  // not below 0
        float rotation, thickness, arc;
        engine::Color32 color;
    };

private:
    // The point creators of the ring modes. Write(ring, n, offsetA, offsetB, a, b, stride) writes the n
    // points of the ring at sampled point `ring` at each offset: point j at a[j * stride] and, unless b is
    // null, at b[j * stride].
    class TubeRings;
    class StripRings;
    class ExtrudeRings;
    class ChordRings;

    void GenerateRings();
    void GenerateTiles();
    void SampleRings();
    // Sizes the vertex lists and each sub-mesh's triangle list (`indices` entries each) once.
    void SizeLists(size_t vertexCount, const std::vector<size_t>& indices);

    // The two layers A and B: vertices and colours of every ring.
    template <class Creator>
    void CreateLayers(const Creator& creator, int pointsPerRing, float offsetFactorA, float offsetFactorB);
    template <class Creator>
    void CreateLayer(const Creator& creator, int pointsPerRing, float offsetFactor);

    // Texture coordinates for the `bands` bands of `pointsPerBand` vertices from vertex `start`, band c
    // at distance distances[c] and of width widths[c]. `up`, `right` and `center`, given together,
    // project each vertex for the flat rule.
    void CreateUVS(const TextureLayerSettings& settings, int start, const float* distances,
                   const float* widths, int bands, int pointsPerBand, const engine::Vector3* up = nullptr,
                   const engine::Vector3* right = nullptr, const engine::Vector3* center = nullptr);

    // How the corners of DrawQuad(a, b, c, d) lie on a band between two rings of a grid (rings of
    // `pointsPerRing` points one after the other): the layers' outside (a, b on the first ring, c, d on
    // the next), their inside (each pair's points swapped) and the next ring first (a, b on the next).
    enum class GridQuads { Exterior, Interior, NextRingFirst };
    // The quads between consecutive rings of the `rings` rings from vertex `start`, band by band and
    // point by point, and the finished normals of those vertices: each the sum of its faces' in the
    // order of the list (only these quads reach them), the two ends of every ring summed where
    // `shareSeams` (the seam of a full arc), then made unit. A run of bands at a time, the faces of a
    // run side by side. Where `ringLengths` is not null, each ring's polyline length goes there.
    template <GridQuads quads>
    void TrianglifyGrid(int pointsPerRing, int start, int rings, int submeshIndex, bool shareSeams,
                        float* ringLengths = nullptr);
    // A layer of `pointsPerRing`-point rings from vertex `start` triangulated, with its texture
    // coordinates: the width of a ring's band is the length of its polyline (the running sum of the
    // distances between neighbours), which the grid measures while it has the points at hand.
    template <GridQuads quads>
    void TrianglifyLayer(int pointsPerRing, int start, int submeshIndex, bool shareSeams,
                         const TextureLayerSettings& layer);
    // Append the triangles (a, d, c) and (a, b, d), or (a, b, c), and add each face's normal to its
    // vertices' normals.
    void DrawQuad(int a, int b, int c, int d, int submeshIndex);
    void DrawTri(int a, int b, int c, int submeshIndex);
    // The unit normal of the face (a, b, c), not weighted by its area; zero for a degenerate face.
    engine::Vector3 Face(int a, int b, int c) const {
        const engine::Vector3& v0 = vertices[static_cast<size_t>(a)];
        const engine::Vector3 face = engine::Vector3::Cross(vertices[static_cast<size_t>(b)] - v0,
                                                            vertices[static_cast<size_t>(c)] - v0);
        const float length = face.Magnitude();
        return length > engine::Mathf::EPSILON ? face * (1 / length) : engine::Vector3::zero();
    }
    // Appends the triangle and adds `face` to its vertices' normals, while they are at hand. A vertex
    // belongs to one sub-mesh and its faces come in the order of that sub-mesh's list, so the sums are
    // those of summing over the lists afterwards.
    void AddTri(int a, int b, int c, const engine::Vector3& face, int submeshIndex) {
        const size_t s = static_cast<size_t>(submeshIndex);
        uint32_t* triangle = (*submeshes)[s].data() + triangleEnds_[s];
        triangle[0] = static_cast<uint32_t>(a);
        triangle[1] = static_cast<uint32_t>(b);
        triangle[2] = static_cast<uint32_t>(c);
        triangleEnds_[s] += 3;
        normals[static_cast<size_t>(a)] += face;
        normals[static_cast<size_t>(b)] += face;
        normals[static_cast<size_t>(c)] += face;
    }

    // The strips joining the first and the last points of the rings of layers A and B.
    void CreateEdgeVertsTrisAndUvs(int vertsPerRing, int submeshIndex,
                                   const TextureLayerSettings& textureLayer, bool flip);
    template <class Creator>
    void CreateEndPlate(bool isStartPlate, const Creator& creator, int pointsPerRing, int submeshIndex,
                        const TextureLayerSettings& settings, float offset1, float offset2, bool flip);
    // The two flat discs of a solid cylinder.
    void CreateTubeEndPlates(int submeshIndex);
    void AddPlate(int baseOffset, bool start);
    void TrianglifyRingToCenter(int baseIndex, int centerIndex, bool invert, int submeshIndex);
    // The last step: the normals not finished by TrianglifyGrid are normalized.
    void CreateNormals();

    int AppendVertices(int count);

    std::unique_ptr<MeshGeneratorOutput> output;
    std::vector<engine::Vector3>& vertices;
    std::vector<engine::Vector3>& normals;
    std::vector<engine::Color32>& colors;
    std::vector<engine::Vector2>& uvs;
    std::vector<std::vector<uint32_t>>* submeshes = nullptr;
    std::vector<size_t> triangleEnds_;  // per sub-mesh, how far its list is written
    int vertexEnd_ = 0;                 // how far the vertex lists are written
    int gridEnd_ = 0;                   // the vertices before it have their finished normals
    int numRings = 0;
    std::vector<PointOnCurve> sampled;
    std::vector<float> distances_;  // of the sampled points
    std::vector<float> thicknesses;
    std::vector<RingProfile> profiles_;
};

}  // namespace Marrowby::Quillon
