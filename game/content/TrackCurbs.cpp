#include "game/content/TrackCurbs.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

void TrackCurbs::OnUpdate() {
    if (built_) return;
    auto* parent = transform().parent();
    auto* curve = parent ? parent->gameObject().GetComponent<Marrowby::Quillon::Curve3D>() : nullptr;
    auto* road = parent ? parent->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    // Built once the road has its mesh and materials, from the generator thread.
    if (!curve || !road || road->sharedMaterials.empty() || curve->CurveLength() <= 0) return;
    float length = curve->CurveLength();
    int sections = std::max(2, static_cast<int>(std::ceil(length / spacing)) + 1);

    // Each curb is a strip of cross-sections of four corners (inner foot, inner top, outer top, outer
    // foot); both are in world space, so this object stays at the origin.
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    for (float side : {-1.0f, 1.0f}) {
        uint32_t first = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < sections; ++i) {
            float d = std::min(length, static_cast<float>(i) * length / static_cast<float>(sections - 1));
            Vector3 at = curve->GetPositionAtDistanceAlongCurve(d);
            Vector3 ahead = curve->GetTangentAtDistanceAlongCurve(d).Normalized();
            Vector3 up = curve->GetReferenceAtDistanceAlongCurve(d, true).Normalized();
            Vector3 right = Vector3::Cross(up, ahead).Normalized();
            float half = curve->GetSizeAtDistanceAlongCurve(d);
            Vector3 inner = at + right * (side * half), outer = inner + right * (side * width);
            for (const Vector3& p : {inner - up * 0.05f, inner + up * height, outer + up * height, outer - up * 0.05f})
                vertices.push_back(p);
        }
        // The three faces that show: inner side, top, outer side; wound clockwise seen from outside.
        for (int i = 0; i + 1 < sections; ++i)
            for (uint32_t face = 0; face < 3; ++face) {
                uint32_t a = first + static_cast<uint32_t>(i) * 4 + face, b = a + 1, c = a + 4, e = a + 5;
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
    transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::Identity());
    GetComponent<engine::MeshFilter>()->mesh = mesh;
    // The road's edge colour where it has one (its last material), a slate grey otherwise.
    auto material = std::make_shared<engine::Material>();
    material->name = "Curb";
    const auto& materials = road->sharedMaterials;
    material->color = materials.size() > 2 && materials.back() ? materials.back()->color
                                                               : engine::Color(0.3f, 0.33f, 0.42f);
    GetComponent<engine::MeshRenderer>()->sharedMaterials = {material};
    built_ = true;
}
