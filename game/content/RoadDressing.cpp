/*
 * Waits, frame by frame, until the track object has a curve with some length and a renderer with
 * materials, then builds the aprons and the curbs once. Both builders read the curve by distance
 * along it, work out positions in world space, and hang their results under the track as separate
 * objects with their own meshes. The built flag is set after both have run, and from then on the
 * update returns at once.
 */
#include "game/content/RoadDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "game/content/Meshes.h"

using engine::Vector3;

namespace {

engine::GameObject& Dressing(engine::World& world, engine::Transform& track, const char* name,
                             std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    engine::GameObject& object = world.CreateGameObject(name, &track);
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    object.AddComponent<engine::MeshRenderer>().sharedMaterials = {std::move(material)};
    return object;
}

}  // namespace

// The builders lean on these checks: the apron takes the first of the road's materials, which must
// exist, and a curve of zero length would put all the curb's cross-sections on one point.
bool TrackMeshIsIn(const engine::GameObject& track) {
    auto* curve = track.GetComponent<Marrowby::Quillon::Curve3D>();
    auto* road = track.GetComponent<engine::MeshRenderer>();
    return curve && road && !road->sharedMaterials.empty() && curve->CurveLength() > 0;
}

void RoadDressing::OnUpdate() {
    // The flag is tested first, so a finished road costs no component lookups per frame.
    if (built_ || !TrackMeshIsIn(gameObject())) return;
    BuildApron(*GetComponent<Marrowby::Quillon::Curve3D>(), *GetComponent<engine::MeshRenderer>());
    BuildCurbs(*GetComponent<Marrowby::Quillon::Curve3D>(), *GetComponent<engine::MeshRenderer>());
    built_ = true;
}

// Drops the height and rescales what is left: (3, 5, 4) becomes (0.6, 0, 0.8). A vertical
// direction leaves nothing to scale, and forward stands in so that LookRotation still gets a
// usable direction.
Vector3 RoadDressing::Level(const Vector3& direction) {
    Vector3 level = Vector3(direction.x, 0, direction.z).Normalized();
    return level == Vector3::zero() ? Vector3::forward() : level;
}

void RoadDressing::BuildApron(const Marrowby::Quillon::Curve3D& curve, const engine::MeshRenderer& road) {
    constexpr float THICKNESS = 0.3f;
    float end = curve.CurveLength();
    // Back from the start, and on past the end into the finish area, along the road's own direction.
    for (auto [name, at, length, way] : {std::tuple{"Apron", 0.0f, apronLength, -1.0f},
                                         std::tuple{"FinishApron", end, finishApronLength, 1.0f}}) {
        // The box is centred on its own middle, so it is shifted by half its length away from the
        // road. With way -1 and length 60 its centre lies 30 behind the start and its near edge
        // meets the start; the finish one, 40 long, is centred 20 past the end. Lowering by half
        // the thickness plus 0.02 puts its top face 0.02 below the curve.
        Vector3 ahead = Level(curve.GetTangentAtDistanceAlongCurve(at));
        auto& apron = Dressing(world(), transform(), name, Meshes::Box({apronWidth, THICKNESS, length}),
                               road.sharedMaterials.front());
        // Just under the road's surface, so that where the two meet the track's own mesh shows.
        apron.transform().SetPositionAndRotation(curve.GetPositionAtDistanceAlongCurve(at) +
                                                     ahead * (way * length / 2) -
                                                     Vector3(0, THICKNESS / 2 + 0.02f, 0),
                                                 engine::Quaternion::LookRotation(ahead));
    }
}

void RoadDressing::BuildCurbs(const Marrowby::Quillon::Curve3D& curve, const engine::MeshRenderer& road) {
    float length = curve.CurveLength();
    // Rounding up keeps the gaps no wider than curbSpacing: a length of 10.5 with spacing 1 gives
    // 12 sections and 11 gaps of about 0.95. At least two sections are needed for one gap, and so
    // that the division by sections - 1 below holds.
    int sections = std::max(2, static_cast<int>(std::ceil(length / curbSpacing)) + 1);
    // Each curb is a strip of cross-sections of four corners (inner foot, inner top, outer top, outer
    // foot), in world space.
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    for (float side : {-1.0f, 1.0f}) {
        // Both curbs share one vertex list, so the second side's indices must start after the
        // first side's corners.
        uint32_t first = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < sections; ++i) {
            // The min keeps rounding from carrying the last section past the curve's end.
            float d = std::min(length, static_cast<float>(i) * length / static_cast<float>(sections - 1));
            Vector3 at = curve.GetPositionAtDistanceAlongCurve(d);
            Vector3 ahead = curve.GetTangentAtDistanceAlongCurve(d).Normalized();
            // Up is the curve's own reference direction, not the world's, so the curb leans with
            // the road.
            Vector3 up = curve.GetReferenceAtDistanceAlongCurve(d, true).Normalized();
            Vector3 right = Vector3::Cross(up, ahead).Normalized();
            // The curve's size counts here as the distance from the centre line to the road's
            // edge, so the curb begins at the edge and grows outward.
            Vector3 inner = at + right * (side * curve.GetSizeAtDistanceAlongCurve(d));
            Vector3 outer = inner + right * (side * curbWidth);
            // The feet go 0.05 below the edge, so that no slit shows between curb and road.
            for (const Vector3& p :
                 {inner - up * 0.05f, inner + up * curbHeight, outer + up * curbHeight, outer - up * 0.05f})
                vertices.push_back(p);
        }
        // The three faces that show: inner side, top, outer side; wound clockwise seen from outside.
        for (int i = 0; i + 1 < sections; ++i)
            for (uint32_t face = 0; face < 3; ++face) {
                // a and b are neighbouring corners of this section, c and e the same two corners
                // on the next one. With first 0, section 2 and face 1 (the top) they are 9, 10, 13
                // and 14. The underside, from outer foot back to inner foot, gets no triangles.
                uint32_t a = first + static_cast<uint32_t>(i) * 4 + face, b = a + 1, c = a + 4, e = a + 5;
                // The two sides mirror each other, so the same corner order would turn one curb's
                // faces inward; the winding is reversed for one of them.
                if (side < 0)
                    triangles.insert(triangles.end(), {a, b, e, a, e, c});
                else
                    triangles.insert(triangles.end(), {a, e, b, a, c, e});
            }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Curbs";
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateNormals();
    // The road's edge colour where it has one (its last material), a slate grey otherwise.
    auto material = std::make_shared<engine::Material>();
    // A material of its own, so that setting the colour leaves the road's materials as they are.
    material->name = "Curb";
    const auto& materials = road.sharedMaterials;
    material->color = materials.size() > 2 && materials.back() ? materials.back()->color
                                                               : engine::Color(0.3f, 0.33f, 0.42f);
    auto& curbs = Dressing(world(), transform(), "Curbs", std::move(mesh), std::move(material));
    // The vertices are already in world space, so the object is set to the world's origin without
    // a turn, undoing the place and rotation it takes from the track.
    curbs.transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::Identity());
}
