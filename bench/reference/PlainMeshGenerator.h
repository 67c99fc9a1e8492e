#pragma once

// The plain form of the track-mesh generator for the ring modes (tube, strip, extrusion, cylinder): a
// point creator called per vertex, every list grown value by value, the path sampled by one query per
// ring and the profiles looked up per ring and layer, normals accumulated from the triangle lists. It
// is kept as the reference that the generator is compared with, in the tests and in the benchmarks.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/PointOnCurve.h"
#include "curve/mesh/EdgePointInfo.h"
#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/MeshGeneratorInputs.h"
#include "curve/mesh/MeshGeneratorOutput.h"
#include "curve/mesh/TextureLayerSettings.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace plain {

using namespace Marrowby::Quillon;

// The mesh of a snapshot whose mode is one of the ring modes (or NoMesh); the tile mode is not here.
std::unique_ptr<MeshGeneratorOutput> GenerateRingMesh(MeshGeneratorData& data);

class PlainMeshGeneration : public MeshGeneratorInputs {
public:
    // Point `currentIndex` of a ring of `totalPointCount` points around `point`.
    using PointCreator = engine::Vector3 (PlainMeshGeneration::*)(const PointOnCurve& point, int currentIndex,
                                                                  int totalPointCount, float size,
                                                                  float rotation, float offset,
                                                                  float arc) const;

    explicit PlainMeshGeneration(MeshGeneratorData& data);

    std::unique_ptr<MeshGeneratorOutput> Generate();

    struct RingValues {
        float offset, size, rotation;
        engine::Color32 color;
    };
    // The offset is the thickness times `offsetFactor`; the size is not below 0.
    RingValues GetColorSizeRotationThickness(float distance, float offsetFactor) const;

    // Appends one ring with its colours and returns the length of its polyline.
    float CreateRing(PointCreator pointCreator, int pointsPerRing, float offsetFactor,
                     const PointOnCurve& point);
    // One ring per point, then the layer's texture coordinates.
    void CreatePointsAlongCurve(PointCreator pointCreator, const std::vector<PointOnCurve>& points,
                                float offsetFactor, int pointsPerRing,
                                const TextureLayerSettings& textureLayer);
    // The quads between consecutive rings of a layer of `pointsPerRing`-point rings from vertex `start`.
    void TrianglifyLayer(bool isExterior, int pointsPerRing, int start, int submeshIndex);
    void DrawQuad(int a, int b, int c, int d, int submeshIndex);
    void DrawTri(int a, int b, int c, int submeshIndex);

    engine::Vector3 RectanglePointCreator(const PointOnCurve& point, int currentIndex, int totalPointCount,
                                          float size, float rotation, float offset, float arc) const;
    engine::Vector3 TubePointCreator(const PointOnCurve& point, int currentIndex, int totalPointCount,
                                     float size, float rotation, float offset, float arc) const;
    engine::Vector3 TubeFlatPlateCreator(const PointOnCurve& point, int currentIndex, int totalPointCount,
                                         float size, float rotation, float offset, float arc) const;
    engine::Vector3 ExtrudePointCreator(const PointOnCurve& point, int currentIndex, int totalPointCount,
                                        float size, float rotation, float offset, float arc) const;

    // Texture coordinates for one band of `pointsPerBand` vertices per entry of the two lists (the band's
    // distance along the path and its width). `up`, `right` and `center`, given together, project
    // each vertex for the flat rule.
    void CreateUVS(const TextureLayerSettings& settings, const std::vector<float>& distsFromStart,
                   const std::vector<float>& thicknesses, int pointsPerBand,
                   const engine::Vector3* up = nullptr, const engine::Vector3* right = nullptr,
                   const engine::Vector3* center = nullptr);

    std::vector<EdgePointInfo> GetEdgePointInfo(int vertsPerRing) const;
    void CreateEdgeVertsTrisAndUvs(const std::vector<EdgePointInfo>& edgePointInfos, int submeshIndex,
                                   const TextureLayerSettings& textureLayer, bool flip);
    void CreateEndPlate(bool isStartPlate, float distanceFromStart, PointCreator pointCreator,
                        int pointsPerRing, int submeshIndex, const TextureLayerSettings& settings,
                        float offset1, float offset2, bool flip);
    // The two flat discs of a solid cylinder.
    void CreateTubeEndPlates(int submeshIndex);
    void CreateNormals();

private:
    void GenerateRings();
    void AddSeamPairs();
    void AddPlate(int baseOffset, bool start);
    void TrianglifyRingToCenter(int baseIndex, int centerIndex, bool invert);

    std::vector<std::vector<uint32_t>>* submeshes = nullptr;
    std::unique_ptr<MeshGeneratorOutput> output;
    std::vector<engine::Vector3>& vertices;
    std::vector<engine::Vector3>& normals;
    std::vector<engine::Color32>& colors;
    std::vector<engine::Vector2>& uvs;
    std::vector<std::pair<int, int>> smoothNormals;
    int numRings = 0;
    std::vector<PointOnCurve> sampled;
    int plateSubmesh = 0;  // the sub-mesh of the cylinder's end plates
};

}  // namespace plain
