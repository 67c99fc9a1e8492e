/*
 * Checks the values a curve component gives along its length (size, rotation, extrusion, colour,
 * arc and thickness) and how they survive storage as JSON. Write and Read pass the same
 * StoredFields through a writing or a reading visitor, so both directions cover the same fields.
 * FillEverything makes the rich component that the storage tests save, reload and compare. A bare
 * component needs Recalculate after Read before it is queried along its length, while one built
 * inside World::Construct is ready when that call returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "curve/geometry/Errors.h"
#include "engine/core/JsonFields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "tests/curve/samplers/SamplerFixture.h"

namespace {

using namespace curve_test;
using engine::Color;
using engine::Quaternion;
using Marrowby::Quillon::Curve3DEditMode;
using Marrowby::Quillon::IActiveElement;
using Marrowby::Quillon::ISampler;
using Marrowby::Quillon::NotImplementedError;
using Marrowby::Quillon::PointOnCurve;
using Json = nlohmann::ordered_json;

constexpr float TIGHT = 1e-4f;
constexpr float INF = engine::Mathf::INF;

// ordered_json keeps the keys in the order in which StoredFields visits them.
Json Write(Curve3D& curve) {
    return engine::JsonFieldWriter::Write([&](engine::FieldVisitor& v) { curve.StoredFields(v); });
}

// Fills the fields and nothing more: a caller outside a world must call Recalculate before asking
// for lengths or samples. The name given here starts the place named in a field error.
void Read(Curve3D& curve, const Json& json) {
    engine::JsonFieldReader::Read(json, "Curve3D", [&](engine::FieldVisitor& v) { curve.StoredFields(v); });
}

// Through the text of a file, as the level files travel.
Json ThroughText(const Json& json) {
    // dump writes an infinite number as null, so an infinite limit stored as a plain number would
    // be lost here. Comparing the JSON in memory would not show that.
    return Json::parse(json.dump());
}

TEST(Curve3DProfiles, ClearMakesConstantProfilesAndOneCrossSection) {
    Curve3D curve;
    // Both changes must be undone by Clear: the size returns from 3 to 0.2, and the emptied
    // extrusion gets a cross-section again.
    curve.sizeSampler->constValue = 3;
    curve.extrudeSampler->points.clear();
    curve.Clear();

    // The default path is shorter than 3, so 5 lies past its end; a constant profile gives the
    // same answer there.
    for (float d : {0.0f, 0.7f, curve.CurveLength(), 5.0f}) {
        SCOPED_TRACE(d);
        EXPECT_FLOAT_EQ(curve.GetSizeAtDistanceAlongCurve(d), 0.2f);
        EXPECT_FLOAT_EQ(curve.GetArcAtDistanceAlongCurve(d), 180);
        EXPECT_FLOAT_EQ(curve.GetThicknessAtDistanceAlongCurve(d), 0.05f);
        EXPECT_FLOAT_EQ(curve.GetRotationAtDistanceAlongCurve(d), 0);
        EXPECT_EQ(curve.GetColorAtDistanceAlongCurve(d), Color::white());
    }
    struct Expected {
        const char* label;
        Curve3DEditMode mode;
    };
    // The position in the list is part of the check. The loop below runs over the samplers, so a
    // sampler added to DistanceSamplers needs its row here, in the same place.
    const Expected order[] = {
        {"Size", Curve3DEditMode::Size},       {"Rotation", Curve3DEditMode::Rotation},
        {"Extrude", Curve3DEditMode::Extrude}, {"Color", Curve3DEditMode::Color},
        {"Arc", Curve3DEditMode::Arc},         {"Thickness", Curve3DEditMode::Thickness}};
    const auto samplers = curve.DistanceSamplers();
    for (size_t i = 0; i < samplers.size(); ++i) {
        EXPECT_EQ(samplers[i]->GetLabel(), order[i].label);
        EXPECT_EQ(samplers[i]->GetEditMode(), order[i].mode);
    }
    EXPECT_EQ(curve.sizeSampler->maxValue, INF);
    EXPECT_EQ(curve.rotationSampler->minValue, -INF);
    EXPECT_EQ(curve.arcOfTubeSampler->maxValue, 360);
    EXPECT_FALSE(curve.sizeSampler->_useKeyframes);

    // Stops the test if the list is empty, since the next lines index its first entry.
    ASSERT_EQ(curve.extrudeSampler->points.size(), 1u);
    EXPECT_EQ(curve.extrudeSampler->points[0]->segmentIndex, 0);
    EXPECT_EQ(curve.extrudeSampler->points[0]->time, 0);
}

TEST(Curve3DProfiles, ActiveElementFollowsTheEditMode) {
    Curve3D curve;
    struct Case {
        Curve3DEditMode mode;
        const IActiveElement* element;
        const char* pointName;
    };
    const Case cases[] = {
        {Curve3DEditMode::PositionCurve, curve.positionCurve.get(), "position"},
        {Curve3DEditMode::Rotation, curve.rotationSampler.get(), "rotation"},
        {Curve3DEditMode::Size, curve.sizeSampler.get(), "size"},
        {Curve3DEditMode::Extrude, curve.extrudeSampler.get(), "extrude"},
        {Curve3DEditMode::Color, curve.colorSampler.get(), "color"},
        {Curve3DEditMode::Arc, curve.arcOfTubeSampler.get(), "arc"},
        {Curve3DEditMode::Thickness, curve.thicknessSampler.get(), "thickness"},
    };
    for (const Case& c : cases) {
        curve.editMode = c.mode;
        // Compares addresses, so returning an equal copy or another sampler fails.
        EXPECT_EQ(&curve.ActiveElement(), c.element);
        EXPECT_EQ(curve.ActiveElement().GetPointName(), c.pointName);
        // The numeric value of the mode is the index into the categories, so the order of that
        // table must follow the enum.
        EXPECT_EQ(Curve3D::editModeCategories[static_cast<size_t>(c.mode)].size() > 0, true);
    }
    // A value that matches no mode must raise and name its number, not fall back to some element.
    curve.editMode = static_cast<Curve3DEditMode>(9);
    ExpectError<NotImplementedError>([&] { curve.ActiveElement(); },
                                     "Curve3D::ActiveElement: edit mode 9 has no element");
}

TEST(Curve3DProfiles, TheRotationProfileRollsTheReference) {
    engine::World world;
    engine::GameObject& go = world.CreateGameObject("Track");
    go.transform().SetRotation(Quaternion::Euler(0, 30, 10));
    auto& curve = go.AddComponent<Curve3D>();
    BuildPath(curve, Polyline({{0, 0, 0}, {3, 1, 0}, {6, 0, 2}}, false));
    curve.rotationSampler->constValue = 90;
    for (float d : {0.0f, 1.5f, 4.0f}) {
        SCOPED_TRACE(d);
        // This query leaves the rotation profile out, so p.reference is the direction before any
        // roll. It is in world space, which is why the object is turned.
        PointOnCurve p = curve.GetPointAtDistanceAlongCurve(d);
        // A quarter turn about the tangent takes the reference to tangent x reference.
        EXPECT_VEC_NEAR(curve.GetReferenceAtDistanceAlongCurve(d, true),
                        Vector3::Cross(p.tangent, p.reference), TIGHT);
        EXPECT_VEC_NEAR(curve.GetReferenceAtDistanceAlongCurve(d, false), p.reference, TIGHT);
    }

    // Keyframed rotation, and the copy of its keyframe values.
    curve.rotationSampler->_useKeyframes = true;
    AddKeyframe(*curve.rotationSampler, curve, 1, 10.0f);
    AddKeyframe(*curve.rotationSampler, curve, 3, 30.0f);
    // Distance 2 is halfway between the keyframes at 1 and 3, so the value is halfway between 10
    // and 30.
    EXPECT_NEAR(curve.GetRotationAtDistanceAlongCurve(2), 20, TIGHT);
    // The 99 must disappear: the copy replaces the old list and does not append to it.
    curve.previousRotations = {99};
    curve.CopyRotations();
    EXPECT_EQ(curve.previousRotations, (std::vector<float>{10, 30}));
}

// A component with every kind of stored content.
void FillEverything(Curve3D& curve) {
    // Two straight sides of 4 make a path of length 8, so the keyframes and the cross-section
    // added below all fall inside it.
    BuildPath(curve, Polyline({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, false));
    curve.sizeSampler->_useKeyframes = true;
    AddKeyframe(*curve.sizeSampler, curve, 1, 0.5f, KeyframeInterpolationMode::Flat);
    AddKeyframe(*curve.sizeSampler, curve, 6, 2.0f);
    curve.colorSampler->_useKeyframes = true;
    AddKeyframe(*curve.colorSampler, curve, 3, Color(0.25f, 0.5f, 0.75f, 1));
    // The rotation profile still answers with its constant, 15, because keyframes are not switched
    // on for it. The keyframe is stored all the same, so both kinds of content are covered.
    curve.rotationSampler->constValue = 15;
    AddKeyframe(*curve.rotationSampler, curve, 2, 45.0f);
    curve.arcOfTubeSampler->fieldDisplayName = "Arc of tube";
    curve.extrudeSampler->points[0]->value->PointGroups[1]->position = {0.5f, 0.1f, 0};
    curve.extrudeSampler->InsertPointAtDistance(5, *curve.positionCurve);
    // Needs the rotation keyframe to be there already; it leaves 45 in previousRotations.
    curve.CopyRotations();
    curve.selectedPoints = {curve.positionCurve->PointGroups[1]->guid};
    curve.editMode = Curve3DEditMode::Color;
    curve.display.showNormals = true;
    curve.samplesPerSegment = 20;
    // Comes last, so that the path is sampled again with the new count of 20 per segment.
    curve.Recalculate();
}

TEST(Curve3DStoredProfiles, ARoundTripKeepsEveryStoredField) {
    Curve3D original;
    FillEverything(original);
    const Json first = ThroughText(Write(original));

    Curve3D loaded;
    Read(loaded, first);
    loaded.Recalculate();
    const Json second = ThroughText(Write(loaded));
    // Comparing the whole documents catches a field that is written but not read back, as long as
    // its value here differs from the default. That is why FillEverything moves away from the
    // defaults.
    EXPECT_EQ(second, first) << second.dump(2);

    // The infinite ranges survive the file, and the loaded profiles answer as the original ones.
    EXPECT_EQ(loaded.sizeSampler->maxValue, INF);
    EXPECT_EQ(loaded.rotationSampler->minValue, -INF);
    // The distances fall before the first size keyframe at 1, between the two, on the colour
    // keyframe at 3, on the added cross-section at 5 and past the last size keyframe at 6.
    for (float d : {0.5f, 2.0f, 3.0f, 5.0f, 7.5f}) {
        SCOPED_TRACE(d);
        EXPECT_FLOAT_EQ(loaded.GetSizeAtDistanceAlongCurve(d), original.GetSizeAtDistanceAlongCurve(d));
        EXPECT_EQ(loaded.GetColorAtDistanceAlongCurve(d), original.GetColorAtDistanceAlongCurve(d));
        EXPECT_FLOAT_EQ(loaded.GetRotationAtDistanceAlongCurve(d),
                        original.GetRotationAtDistanceAlongCurve(d));
        Vector3 r1, t1, r2, t2;
        EXPECT_VEC_NEAR(loaded.extrudeSampler->SampleAt(d, 0.6f, *loaded.positionCurve, r1, t1, false),
                        original.extrudeSampler->SampleAt(d, 0.6f, *original.positionCurve, r2, t2, false),
                        TIGHT);
    }

    // After loading, every keyframe and group is found under its identifier, linked to its holder.
    auto& objects = loaded.guidFactory.Objects;
    // AllPoints hands out interface pointers, whose address may differ from that of the object
    // holding them. dynamic_cast to void* gives the address of the complete object, which is what
    // the registry stores.
    for (ISampler* sampler : loaded.DistanceSamplers())
        for (auto* point : sampler->AllPoints())
            EXPECT_EQ(objects.at(point->GetGUID().id), dynamic_cast<void*>(point));
    // Ownership differs by level: a cross-section point belongs to its sampler, but the curve
    // inside it belongs to the component.
    for (const auto& point : loaded.extrudeSampler->points) {
        EXPECT_EQ(point->owner, loaded.extrudeSampler.get());
        EXPECT_EQ(point->value->owner, &loaded);
        for (const auto& group : point->value->PointGroups)
            EXPECT_EQ(objects.at(group->guid.id), group.get());
    }
    for (const auto& group : loaded.positionCurve->PointGroups)
        EXPECT_EQ(objects.at(group->guid.id), group.get());
    // The counter is stored too, so the loaded component goes on numbering from the same place.
    EXPECT_EQ(loaded.guidFactory.currentGUID, original.guidFactory.currentGUID);
}

TEST(Curve3DStoredProfiles, ADuplicateIdentifierEndsTheRegistrationQuietly) {
    Curve3D original;
    FillEverything(original);
    Json stored = Write(original);
    // The second path group takes the identifier of the first size keyframe.
    const int shared = stored["sizeSampler"]["points"][0]["guid"]["id"];
    stored["positionCurve"]["PointGroups"][1]["guid"]["id"] = shared;

    engine::World world;
    // The data is read inside Construct, so it is in place before creation registers the
    // identifiers and recalculates the path.
    Curve3D* loaded = world.Construct([&] {
        auto& c = world.CreateGameObject("Track").AddComponent<Curve3D>();
        Read(c, stored);
        return &c;
    });
    const auto& objects = loaded->guidFactory.Objects;
    // The first holder keeps the identifier, which shows that the size keyframes are registered
    // before the path groups.
    EXPECT_EQ(objects.at(shared), loaded->sizeSampler->points[0].get());
    EXPECT_EQ(objects.at(loaded->positionCurve->PointGroups[0]->guid.id),
              loaded->positionCurve->PointGroups[0].get());
    // Registration goes through the groups in order and stops at the clash in group 1. Group 0 is
    // already in; group 2 is never reached, although its own identifier clashes with nothing.
    EXPECT_FALSE(objects.contains(loaded->positionCurve->PointGroups[2]->guid.id));
    // The track itself works.
    EXPECT_VEC_NEAR(loaded->GetPositionAtDistanceAlongCurve(loaded->CurveLength()), Vector3(4, 0, 4), TIGHT);
    // Distance 7 is past the last size keyframe, at 6, so its value 2 holds.
    EXPECT_FLOAT_EQ(loaded->GetSizeAtDistanceAlongCurve(7), 2);
}

TEST(Curve3DStoredProfiles, DataWithoutProfilesKeepsTheDefaultOnes) {
    // Tangents are offsets from their group's position, so the control points lie at z = 0, 1, 2
    // and 3: a straight path of length 3.
    const Json path = Json::parse(R"({
        "positionCurve": {"PointGroups": [
            {"isPointLocked": true, "leftTangent": [0, 0, -1], "rightTangent": [0, 0, 1], "position": [0, 0, 0],
             "guid": {"id": -1}, "segmentIndex": 0},
            {"isPointLocked": true, "leftTangent": [0, 0, -1], "rightTangent": [0, 0, 1], "position": [0, 0, 3],
             "guid": {"id": -1}, "segmentIndex": 1}]},
        "samplesPerSegment": 50
    })");
    Curve3D curve;
    Read(curve, path);
    curve.Recalculate();
    EXPECT_NEAR(curve.CurveLength(), 3, TIGHT);
    EXPECT_FLOAT_EQ(curve.GetSizeAtDistanceAlongCurve(1), 0.2f);
    EXPECT_FLOAT_EQ(curve.GetArcAtDistanceAlongCurve(1), 180);
    EXPECT_EQ(curve.GetColorAtDistanceAlongCurve(1), Color::white());
    ASSERT_EQ(curve.extrudeSampler->points.size(), 1u);
    Vector3 reference, tangent;
    // The sample leaves out the path's own position: at distance 2 the path is at z = 2, yet the
    // expected z is 0.
    EXPECT_VEC_NEAR(curve.extrudeSampler->SampleAt(2, 1, *curve.positionCurve, reference, tangent, false),
                    Vector3(0.3f, 0.3f, 0), TIGHT);
}

TEST(Curve3DStoredProfiles, EveryLevelTrackReadsAndWritesBackUnchanged) {
    const std::filesystem::path levels = std::filesystem::path(ARCHERS_ASSET_DIR) / "levels";
    int found = 0;
    // Levels are numbered from 1 without gaps; the first missing number ends the loop, and files
    // after a gap would not be checked.
    for (int n = 1; std::filesystem::exists(levels / ("Level" + std::to_string(n) + ".json")); ++n, ++found) {
        const std::string file = "Level" + std::to_string(n) + ".json";
        SCOPED_TRACE(file);
        std::ifstream in(levels / file);
        const Json stored = Json::parse(in)["objects"][0]["components"]["Curve3D"];
        Curve3D curve;
        Read(curve, stored);
        curve.Recalculate();
        EXPECT_GT(curve.CurveLength(), 10);
        const Json written = ThroughText(Write(curve));
        // Walks the stored keys and not the written ones, because the writer also adds fields that
        // the level file leaves out.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            EXPECT_EQ(written[it.key()], it.value()) << it.key();
        // The first writing contains every field, so a second round trip can be compared as a
        // whole.
        Curve3D again;
        Read(again, written);
        EXPECT_EQ(ThroughText(Write(again)), written);
    }
    // Without this, a wrong asset directory would skip the loop and the test would pass without
    // reading a level.
    EXPECT_GT(found, 0);
}

}  // namespace
