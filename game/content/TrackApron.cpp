/*
 * Lays one box of road before the curve's start. OnUpdate retries until the parent has a curve
 * with length and a renderer with materials; then it places this object, fills its mesh and
 * material once and does nothing afterwards.
 */
#include "game/content/TrackApron.h"

#include "curve/geometry/Curve3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/Meshes.h"

using engine::Vector3;

void TrackApron::OnUpdate() {
    if (built_) return;
    auto* parent = transform().parent();
    auto* curve = parent ? parent->gameObject().GetComponent<Marrowby::Quillon::Curve3D>() : nullptr;
    auto* road = parent ? parent->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    // The road's materials come with its mesh, from the generator thread.
    if (!curve || !road || road->sharedMaterials.empty() || curve->CurveLength() <= 0) return;
    Vector3 start = curve->GetPositionAtDistanceAlongCurve(0);
    Vector3 ahead = curve->GetTangentAtDistanceAlongCurve(0);
    ahead = Vector3(ahead.x, 0, ahead.z).Normalized();
    // A tangent pointing straight up or down has no level part, so the world's forward stands in
    // for it.
    if (ahead == Vector3::zero()) ahead = Vector3::forward();
    // With thickness 0.3 the box's centre goes 0.17 below the path, which leaves its top 0.02
    // below; half the length back puts its front end at the start.
    constexpr float THICKNESS = 0.3f;
    // Just under the road's surface, so that where the two meet the track's own mesh shows.
    transform().SetPositionAndRotation(start - ahead * (length / 2) - Vector3(0, THICKNESS / 2 + 0.02f, 0),
                                       engine::Quaternion::LookRotation(ahead));
    GetComponent<engine::MeshFilter>()->mesh = Meshes::Box({width, THICKNESS, length});
    GetComponent<engine::MeshRenderer>()->sharedMaterials = {road->sharedMaterials.front()};
    built_ = true;
}
