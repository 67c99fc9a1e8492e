/*
 * Waits until the curve, the finish point and the track's mesh are all there, then builds the
 * finish once and does nothing on later updates. The line is laid cell by cell from points sampled
 * on the curve, while the arch is made of parts placed by offsets under this object's transform.
 * Both take their width from the road's size at the finish distance.
 */
#include "game/content/FinishLine.h"

#include <algorithm>

#include "curve/geometry/Curve3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "engine/world/World.h"
#include "game/content/Meshes.h"
#include "game/content/Palette.h"
#include "game/content/Parts.h"
#include "game/content/RoadDressing.h"
#include "game/content/SurfaceMesh.h"
#include "game/player/FinishPointPositionController.h"

using engine::Color32;
using engine::Vector3;

namespace {

constexpr Color32 DARK(30, 30, 36, 255), LIGHT(245, 245, 245, 255);

}  // namespace

void FinishLine::OnUpdate() {
    if (built_) return;
    auto* curve = world().FindFirstActive<Marrowby::Quillon::Curve3D>();
    auto* finish = GetComponent<FinishPointPositionController>();
    if (!curve || !finish || !TrackMeshIsIn(curve->gameObject())) return;
    // Set only after the checks pass, so a frame that comes too early simply tries again on the
    // next one.
    built_ = true;
    float length = curve->CurveLength();
    float half = curve->GetSizeAtDistanceAlongCurve(finish->distanceAlongCurve);
    SurfaceMesh line;
    auto on = [&](float along, float across) {
        // A cell that would reach past either end of the track is cut off at the end instead of
        // being sampled off the curve.
        float d = std::clamp(along, 0.0f, length);
        Vector3 up = curve->GetReferenceAtDistanceAlongCurve(d, true).Normalized();
        Vector3 ahead = curve->GetTangentAtDistanceAlongCurve(d).Normalized();
        // With up along +y and ahead along +z this gives +x. Swapping the operands would mirror
        // the line and turn its quads over.
        Vector3 right = Vector3::Cross(up, ahead).Normalized();
        // The road's top face stands its thickness above the path.
        float above = curve->GetThicknessAtDistanceAlongCurve(d) + lift;
        return curve->GetPositionAtDistanceAlongCurve(d) + right * across + up * above;
    };
    Vector3 up = curve->GetReferenceAtDistanceAlongCurve(finish->distanceAlongCurve, true).Normalized();
    // With a half width of 4, 16 columns give cells 0.5 wide, and a depth of 2 in 2 rows gives
    // rows 1 long.
    float cell = 2 * half / static_cast<float>(columns), row = depth / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            float z0 = finish->distanceAlongCurve - depth / 2 + row * static_cast<float>(r), z1 = z0 + row;
            float x0 = -half + cell * static_cast<float>(c), x1 = x0 + cell;
            line.Quad(on(z0, x0), on(z0, x1), on(z1, x1), on(z1, x0), (r + c) % 2 == 0 ? DARK : LIGHT, up);
        }
    engine::GameObject& board = world().CreateGameObject("FinishLine", &transform());
    // The corners already hold the curve's own positions, so the board must sit at the origin
    // unturned, or the finish point's placement would be added to them again.
    board.transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::Identity());
    board.AddComponent<engine::MeshFilter>().mesh = line.Build("FinishLine");
    board.AddComponent<engine::MeshRenderer>().SetMaterial(Palette::Get("Marking"));

    // The arch stands in the finish point's own frame, which the level puts on the road, facing along it.
    static const Meshes::MeshPtr BANNER = Meshes::Checkerboard(1, 1, 12, 2, DARK, LIGHT);
    engine::Transform& arch = Parts::Child(world(), transform(), "FinishArch").transform();
    float post = half + 1.0f;
    for (float side : {-1.0f, 1.0f})
        Parts::Solid(world(), arch, "Post", Meshes::Box({0.5f, archHeight, 0.5f}), Palette::Get("GatePost"),
                     {side * post, archHeight / 2, 0});
    // The banner: a chequered board turned upright, facing the crowd as it comes.
    engine::GameObject& upright =
        Parts::Solid(world(), arch, "Banner", BANNER, Palette::Get("Marking"), {0, archHeight - 0.6f, -0.26f},
                     engine::Quaternion::AngleAxis(-90, Vector3::right()));
    // Scale acts on the board's own axes, so z sets the height once it is upright. With a half
    // width of 4, post is 5 and the x factor 10.5.
    upright.transform().SetLocalScale({2 * post + 0.5f, 1, 1.2f});
    auto& word =
        Parts::Child(world(), arch, "Word", {0, archHeight + 0.5f, 0}).AddComponent<engine::WorldText>();
    word.text = "FINISH";
    word.worldHeight = 1.1f;
}
