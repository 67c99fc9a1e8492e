/*
 * Waits until the track's mesh is in, then samples the curve into level cross-sections, derives
 * the ground height from the lowest of them and hands both to the builders. Ground, banks and
 * props share those sections, so bankRun has to be filled in before the banks and props are built;
 * the flags read the curve again themselves. Each builder gathers its geometry in world space and
 * gives it to Show, which makes one child object per mesh. Ground and props draw from the same
 * random sequence, so changing their order or their draws changes the layout.
 */
#include "game/content/TrackScenery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "curve/geometry/Curve3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "game/content/Meshes.h"
#include "game/content/Palette.h"
#include "game/content/RoadDressing.h"
#include "game/content/SurfaceMesh.h"

using engine::Color32;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using Marrowby::Quillon::Curve3D;

namespace {

constexpr float SECTION_STEP = 2;  // track units between the road's cross-sections
constexpr int GROUND_CELLS = 40;

using Parts = std::vector<std::pair<Meshes::MeshPtr, Matrix4x4>>;

void Show(engine::World& world, engine::Transform& track, const char* name, Meshes::MeshPtr mesh,
          const std::string& material) {
    engine::GameObject& object = world.CreateGameObject(name, &track);
    // The vertices are already in world space, so the child goes back to the world's origin; the
    // track's own position and rotation would otherwise be applied to them a second time.
    object.transform().SetPositionAndRotation(Vector3::zero(), Quaternion::Identity());
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    object.AddComponent<engine::MeshRenderer>().SetMaterial(Palette::Get(material));
}

// Blends each channel as x + (y - x) * t and truncates: 112 towards 86 at t 0.5 gives 99. The
// difference is taken as an int, so a falling channel doesn't wrap; t has to stay within 0 to 1.
// The result is opaque whatever alpha the inputs have.
Color32 Mix(Color32 a, Color32 b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

}  // namespace

void TrackScenery::OnUpdate() {
    if (built_ || !TrackMeshIsIn(gameObject())) return;
    // Set before the work starts, so that a builder that throws isn't run again on the next
    // update, on top of the objects already made.
    built_ = true;
    const Curve3D& curve = *GetComponent<Curve3D>();
    std::vector<Section> road = Sections(curve);
    float lowest = std::numeric_limits<float>::max();
    for (const Section& s : road) lowest = std::min(lowest, s.centre.y);
    // A tube's underside hangs its size below the path.
    bool flat = curve.type == Marrowby::Quillon::MeshGenerationMode::Flat;
    // With the lowest point at y 0 and groundDrop 1.2, a flat road's ground lies at -1.2; a tube
    // of size 3 puts it at -4.2.
    float groundY = lowest - groundDrop - (flat ? 0 : curve.GetSizeAtDistanceAlongCurve(0));
    // A flat road 1.2 above the ground gets a run of 1.2 * 1.6 + 1 = 2.92. A tube has no banks, so
    // its run is 0 and the props keep their distance from its sides alone.
    for (Section& s : road) s.bankRun = flat ? (s.centre.y - groundY) * bankRunPerDrop + 1 : 0;
    BuildGround(road, groundY);
    if (flat) BuildBanks(road, groundY);
    BuildProps(road, groundY);
    BuildFlags(curve);
}

// Lists the start apron, the curve and the finish apron in travel order. BuildBanks joins each
// section to the next one in the list, so that order must hold.
std::vector<TrackScenery::Section> TrackScenery::Sections(const Curve3D& curve) const {
    const auto* dressing = GetComponent<RoadDressing>();
    float length = curve.CurveLength();
    float curb = dressing ? dressing->curbWidth : 0;
    // The fallback width is never used for a section, since both aprons are skipped without a
    // dressing.
    float apronHalf = dressing ? dressing->apronWidth / 2 : curve.GetSizeAtDistanceAlongCurve(0);
    std::vector<Section> road;
    auto straight = [&](float at, float from, float to) {
        Vector3 ahead = RoadDressing::Level(curve.GetTangentAtDistanceAlongCurve(at));
        Vector3 origin = curve.GetPositionAtDistanceAlongCurve(at);
        // An apron is straight, so it does with half as many sections as the curve. A start apron
        // 10 long gets them at -10, -6 and -2.
        for (float d = from; d <= to; d += SECTION_STEP * 2)
            road.push_back({origin + ahead * d, Vector3::Cross(Vector3::up(), ahead), apronHalf, 0});
    };
    if (dressing) straight(0, -dressing->apronLength, 0);
    for (float d = 0; d <= length; d += SECTION_STEP) {
        Vector3 ahead = RoadDressing::Level(curve.GetTangentAtDistanceAlongCurve(d));
        road.push_back({curve.GetPositionAtDistanceAlongCurve(d), Vector3::Cross(Vector3::up(), ahead),
                        curve.GetSizeAtDistanceAlongCurve(d) + curb, 0});
    }
    // Starts at exactly the curve's length, which also covers the remainder the loop above leaves:
    // on a curve 101 long its last section is at 100.
    if (dressing) straight(length, 0, dressing->finishApronLength);
    return road;
}

void TrackScenery::BuildGround(const std::vector<Section>& road, float groundY) {
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (const Section& s : road) {
        minX = std::min(minX, s.centre.x), maxX = std::max(maxX, s.centre.x);
        minZ = std::min(minZ, s.centre.z), maxZ = std::max(maxZ, s.centre.z);
    }
    minX -= groundMargin, maxX += groundMargin, minZ -= groundMargin, maxZ += groundMargin;
    // Soft patches of two greens: the corners are shared, so each colour blends into the next.
    const Color32 meadow(112, 178, 84, 255), lush(86, 156, 70, 255);
    SurfaceMesh ground;
    std::vector<uint32_t> corners;
    for (int j = 0; j <= GROUND_CELLS; ++j)
        for (int i = 0; i <= GROUND_CELLS; ++i) {
            float x = minX + (maxX - minX) * static_cast<float>(i) / GROUND_CELLS;
            float z = minZ + (maxZ - minZ) * static_cast<float>(j) / GROUND_CELLS;
            corners.push_back(ground.Corner({x, groundY, z}, Mix(meadow, lush, random_.Range(0, 1))));
        }
    // The corners were pushed row by row, 41 to a row, so corner (2, 1) is entry 1 * 41 + 2 = 43.
    // The order of the loops above and this formula have to change together.
    auto corner = [&](int i, int j) { return corners[static_cast<size_t>(j * (GROUND_CELLS + 1) + i)]; };
    for (int j = 0; j < GROUND_CELLS; ++j)
        for (int i = 0; i < GROUND_CELLS; ++i) {
            ground.Triangle(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), Vector3::up());
            ground.Triangle(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1), Vector3::up());
        }
    Show(world(), transform(), "Ground", ground.Build("Ground"), "Marking");
}

void TrackScenery::BuildBanks(const std::vector<Section>& road, float groundY) {
    const Color32 top(96, 166, 76, 255), foot(78, 140, 62, 255);
    SurfaceMesh banks;
    for (size_t i = 0; i + 1 < road.size(); ++i)
        for (float side : {-1.0f, 1.0f}) {
            const Section &a = road[i], &b = road[i + 1];
            auto edge = [&](const Section& s) {
                // A little below the road's level, so that the bank's upper edge doesn't lie in
                // the same plane as the road.
                return s.centre + s.right * (side * s.halfWidth) - Vector3(0, 0.06f, 0);
            };
            auto base = [&](const Section& s) {
                Vector3 out = edge(s) + s.right * (side * s.bankRun);
                // Only x and z come from the run outwards; the height is replaced, so the foot
                // meets the meadow however high the road is here.
                return Vector3(out.x, groundY, out.z);
            };
            // Leans outwards and upwards, the side a bank is seen from. It is taken from the
            // nearer section and serves both triangles.
            Vector3 facing = (a.right * side + Vector3::up()).Normalized();
            uint32_t ta = banks.Corner(edge(a), top), tb = banks.Corner(edge(b), top);
            uint32_t fa = banks.Corner(base(a), foot), fb = banks.Corner(base(b), foot);
            banks.Triangle(ta, tb, fb, facing);
            banks.Triangle(ta, fb, fa, facing);
        }
    Show(world(), transform(), "Banks", banks.Build("Banks"), "Marking");
}

void TrackScenery::BuildProps(const std::vector<Section>& road, float groundY) {
    static const Meshes::MeshPtr TRUNK = Meshes::Cylinder(0.22f, 1.8f, {0, 0.9f, 0}, 6);
    static const Meshes::MeshPtr CROWN = Meshes::Sphere(1.2f, {0, 2.6f, 0}, 8);
    static const Meshes::MeshPtr BUSH = Meshes::Sphere(0.8f, {0, 0.3f, 0}, 7);
    static const Meshes::MeshPtr ROCK = Meshes::Sphere(0.7f, {0, 0.15f, 0}, 5);
    std::map<std::string, Parts> kinds;
    // Tests a place against the whole road, not just the section it was measured from, because a
    // bend can bring another stretch near it. Height is ignored. A half width of 3, a run of 2.92
    // and room of 1.5 keep the prop's centre 7.42 away from a section's centre.
    auto clear = [&](const Vector3& at, float room) {
        for (const Section& s : road) {
            Vector3 d = at - s.centre;
            float reach = s.halfWidth + s.bankRun + room;
            if (d.x * d.x + d.z * d.z < reach * reach) return false;
        }
        return true;
    };
    // Spacing is turned into whole sections, rounded down: 5 / 2 gives every second one, so 4
    // units apart on the curve. The minimum of 1 keeps the loop moving when propSpacing is below
    // SECTION_STEP.
    for (size_t i = 0; i < road.size();
         i += std::max<size_t>(1, static_cast<size_t>(propSpacing / SECTION_STEP)))
        for (float side : {-1.0f, 1.0f}) {
            const Section& s = road[i];
            float out = s.halfWidth + s.bankRun + random_.Range(propNear, propFar);
            Vector3 at = s.centre + s.right * (side * out);
            at.y = groundY;
            // All draws come before the test below, so a rejected place uses up as many as an
            // accepted one and the later props don't shift.
            float kind = random_.Range(0, 1), size = random_.Range(0.8f, 1.5f), turn = random_.Range(0, 360);
            if (!clear(at, 1.5f * size)) continue;
            Matrix4x4 place =
                Matrix4x4::TRS(at, Quaternion::AngleAxis(turn, Vector3::up()), Vector3::one() * size);
            // One draw picks the kind: below 0.3 a tree with "Leaves", up to 0.55 a tree with
            // "LeavesLight", up to 0.85 a bush, and a rock for the rest, so about 55, 30 and 15 in
            // a hundred.
            if (kind < 0.55f) {
                kinds["Trunk"].emplace_back(TRUNK, place);
                kinds[kind < 0.3f ? "Leaves" : "LeavesLight"].emplace_back(CROWN, place);
            } else if (kind < 0.85f) {
                // Multiplied on the right, the uneven scale acts along the mesh's own axes before
                // the turn, so the shape is flattened upright and not skewed.
                kinds["LeavesLight"].emplace_back(BUSH, place * Matrix4x4::Scale({1.3f, 0.7f, 1.1f}));
            } else {
                kinds["Rock"].emplace_back(ROCK, place * Matrix4x4::Scale({1.4f, 0.7f, 1.0f}));
            }
        }
    // One merged mesh per material, so the number of objects doesn't grow with the number of
    // props.
    for (auto& [material, parts] : kinds)
        if (!parts.empty()) Show(world(), transform(), material.c_str(), Meshes::Merge(parts), material);
}

void TrackScenery::BuildFlags(const Curve3D& curve) {
    static const Meshes::MeshPtr POLE = Meshes::Cylinder(0.06f, 4, {0, 2, 0}, 5);
    static const Meshes::MeshPtr PENNANT = Meshes::Box({0.06f, 0.7f, 1.1f}, {0, 3.55f, 0.58f});
    static const char* const COLOURS[] = {"FlagBlue", "FlagYellow", "FlagGreen", "FlagOrange"};
    const auto* dressing = GetComponent<RoadDressing>();
    float length = curve.CurveLength();
    float beyond = dressing ? dressing->finishApronLength : 0;
    Parts poles;
    std::map<std::string, Parts> flags;
    int n = 0;
    for (float d = std::max(0.0f, length - flagsBeforeEnd); d <= length + beyond; d += 6, ++n) {
        // Past the end the curve is read at its last point and the rest is added along the level
        // tangent: with length 100 and d 106, the pair stands 6 units beyond the end.
        float along = std::min(d, length);
        Vector3 ahead = RoadDressing::Level(curve.GetTangentAtDistanceAlongCurve(along));
        Vector3 at = curve.GetPositionAtDistanceAlongCurve(along) + ahead * (d - along);
        Vector3 right = Vector3::Cross(Vector3::up(), ahead);
        float half = curve.GetSizeAtDistanceAlongCurve(along) + 1.2f;
        for (float side : {-1.0f, 1.0f}) {
            // The pennant's mesh reaches out along its local z, so facing -ahead makes it trail
            // back towards the start.
            Matrix4x4 place = Matrix4x4::TRS(at + right * (side * half) - Vector3(0, 0.1f, 0),
                                             Quaternion::LookRotation(-ahead), Vector3::one());
            poles.emplace_back(POLE, place);
            // The right side runs two colours ahead of the left, so a pair never matches: for n =
            // 1 the left is "FlagYellow" and the right "FlagOrange".
            flags[COLOURS[(n + (side > 0 ? 2 : 0)) % 4]].emplace_back(PENNANT, place);
        }
    }
    if (!poles.empty()) Show(world(), transform(), "FlagPoles", Meshes::Merge(poles), "GatePost");
    for (auto& [material, parts] : flags)
        Show(world(), transform(), material.c_str(), Meshes::Merge(parts), material);
}
