/*
 * Checks which edits of a curve count as a change, which materials its renderer receives, how size
 * keyframes are averaged and what survives a trip through JSON. The change check compares with the
 * state it noted on its previous call, so tests call it once for a baseline, edit, and ask again.
 * The material tests go both ways, from the texture layers to the renderer's list and back. The
 * last test reads the level files and generates a mesh from each one it finds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JsonFields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "tests/curve/mesh/MeshFixture.h"

namespace {

using namespace curve_test;
using engine::Material;
using Marrowby::Quillon::CurveNormalGenerationMode;
using Marrowby::Quillon::DimensionLockMode;
using Marrowby::Quillon::MeshPrimaryAxis;
using Marrowby::Quillon::TextureGenerationMode;
using Json = nlohmann::ordered_json;

std::shared_ptr<Material> Named(const std::string& name) {
    return std::make_shared<Material>(Material{name});
}

TEST(MeshChangeDetection, TheFirstCheckReportsAChangeAndASecondOneNone) {
    Curve3D curve;
    EXPECT_TRUE(curve.HaveCurveSettingsChanged());
    // Asking also takes note of the current settings, so the same state is not reported twice.
    EXPECT_FALSE(curve.HaveCurveSettingsChanged());
}

TEST(MeshChangeDetection, EveryWatchedSettingIsReportedOnce) {
    struct Case {
        const char* name;
        std::function<void(Curve3D&)> edit;
    };
    // An edit has to set something other than a new component's value, or there is no change to
    // report and its case fails.
    const Case cases[] = {
        {"ringPointCount", [](Curve3D& c) { c.ringPointCount = 12; }},
        {"flatPointCount", [](Curve3D& c) { c.flatPointCount = 5; }},
        {"vertexDensity", [](Curve3D& c) { c.vertexDensity = 10; }},
        {"type", [](Curve3D& c) { c.type = MeshGenerationMode::Flat; }},
        {"closeTilableMeshGap", [](Curve3D& c) { c.closeTilableMeshGap = 0.5f; }},
        {"meshToTile", [](Curve3D& c) { c.meshToTile = StripTile(); }},
        {"meshPrimaryAxis", [](Curve3D& c) { c.meshPrimaryAxis = MeshPrimaryAxis::z; }},
        {"clampAndStretchMeshToCurve", [](Curve3D& c) { c.clampAndStretchMeshToCurve = false; }},
        {"normalGenerationMode",
         [](Curve3D& c) { c.normalGenerationMode = CurveNormalGenerationMode::BiasTowardsUp; }},
        {"samplesPerSegment", [](Curve3D& c) { c.samplesPerSegment = 20; }},
        {"a layer's material", [](Curve3D& c) { c.edgeTextureLayer.material = Named("Edge"); }},
        {"a layer's scale", [](Curve3D& c) { c.endTextureLayer.settings.scale = 2; }},
        {"lockToPositionZero", [](Curve3D& c) { c.lockToPositionZero = DimensionLockMode::y; }},
        {"the colour", [](Curve3D& c) { c.colorSampler->constValue = engine::Color::red(); }},
        {"the size", [](Curve3D& c) { c.sizeSampler->constValue = 5.5f; }},
        {"size keyframes", [](Curve3D& c) { c.sizeSampler->_useKeyframes = true; }},
        {"the rotation", [](Curve3D& c) { c.rotationSampler->constValue = 10; }},
        {"the arc", [](Curve3D& c) { c.arcOfTubeSampler->constValue = 360; }},
        {"thickness keyframes", [](Curve3D& c) { c.thicknessSampler->_useKeyframes = true; }},
        {"automaticTangentSmoothing", [](Curve3D& c) { c.positionCurve->automaticTangentSmoothing = 0.5f; }},
        {"automaticTangents", [](Curve3D& c) { c.positionCurve->automaticTangents = true; }},
        {"isClosedLoop", [](Curve3D& c) { c.positionCurve->isClosedLoop = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        // Uses up the first report, which comes even without an edit. Without this call the check
        // after the edit would pass whatever the edit did.
        curve.HaveCurveSettingsChanged();
        c.edit(curve);
        EXPECT_TRUE(curve.HaveCurveSettingsChanged());
        EXPECT_FALSE(curve.HaveCurveSettingsChanged());
    }
}

TEST(MeshChangeDetection, ClearingTheTileAndEditingKeyframesAreNotChanges) {
    Curve3D curve;
    OpenTen(curve);
    curve.meshToTile = StripTile();
    curve.sizeSampler->_useKeyframes = true;
    auto& keyframe = AddKeyframe(*curve.sizeSampler, curve, 4, 1.0f);
    // The baseline comes after the keyframe is added and switched on, so only the two edits below
    // are judged.
    curve.HaveCurveSettingsChanged();
    // Setting a tile is a change, as the list above shows, but removing it is not. Both edits
    // precede a single check, so one false answer covers the two.
    curve.meshToTile = nullptr;
    keyframe.value = 3;
    EXPECT_FALSE(curve.HaveCurveSettingsChanged());
}

TEST(MeshChangeDetection, PathChangesAreAppliedAtOnce) {
    Curve3D curve;
    BuildPath(curve, Polyline({{0, 0, 0}, {3, 4, 0}, {6, 0, 0}}, false));
    curve.HaveCurveSettingsChanged();
    const float open = curve.CurveLength();
    curve.positionCurve->isClosedLoop = true;
    // The check itself rebuilds the path, as no Recalculate stands between the edit and the new
    // length. The gap from (6, 0, 0) back to the origin is 6 units, so a closing segment of any
    // shape adds more than the 5 asked for below.
    EXPECT_TRUE(curve.HaveCurveSettingsChanged());
    EXPECT_GT(curve.CurveLength(), open + 5);  // the closing segment is in the table

    // The lock is applied to the stored points, not just to their reading.
    curve.lockToPositionZero = DimensionLockMode::y;
    EXPECT_TRUE(curve.HaveCurveSettingsChanged());
    for (const auto& group : curve.positionCurve->PointGroups) {
        EXPECT_EQ(group->position.y, 0);
        EXPECT_EQ(group->leftTangent.y, 0);
        EXPECT_EQ(group->rightTangent.y, 0);
    }
    // The same three points with y taken out and handles one unit to either side along x. The
    // curve is still a loop from the step above, so this one is closed too. Equal lengths show
    // that the table was rebuilt from the flattened points.
    Curve3D flat;
    BuildPath(flat,
              {{{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
               {{3, 0, 0}, {2, 0, 0}, {4, 0, 0}},
               {{6, 0, 0}, {5, 0, 0}, {7, 0, 0}}},
              true);
    EXPECT_NEAR(curve.CurveLength(), flat.CurveLength(), 1e-4f);
}

TEST(MeshMaterials, TheListFollowsTheSubMeshesOfTheMode) {
    struct Case {
        MeshGenerationMode mode;
        bool closed;
        std::vector<std::string> names;
    };
    // The order stays main, back, edge, end, and a mode leaves out what it does not use. An open
    // cylinder has no edge and lists three names; closing the path drops the end and leaves two.
    // NoMesh has no surface materials, yet an open path still lists the end.
    const Case cases[] = {
        {MeshGenerationMode::HollowTube, false, {"main", "back", "edge", "end"}},
        {MeshGenerationMode::Flat, true, {"main", "back", "edge"}},
        {MeshGenerationMode::Extrude, false, {"main", "back", "edge", "end"}},
        {MeshGenerationMode::Cylinder, false, {"main", "back", "end"}},
        {MeshGenerationMode::Cylinder, true, {"main", "back"}},
        {MeshGenerationMode::Mesh, false, {"main", "end"}},
        {MeshGenerationMode::Mesh, true, {"main"}},
        {MeshGenerationMode::NoMesh, false, {"end"}},
        {MeshGenerationMode::NoMesh, true, {}},
    };
    engine::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.closed ? " closed" : " open"));
        auto& object = world.CreateGameObject("Track");
        auto& curve = object.AddComponent<Curve3D>();
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        curve.mainTextureLayer.material = Named("main");
        curve.backTextureLayer.material = Named("back");
        curve.edgeTextureLayer.material = Named("edge");
        curve.endTextureLayer.material = Named("end");
        curve.positionCurve->isClosedLoop = c.closed;
        curve.type = c.mode;
        // Called after the mode and the loop flag are set, since the list depends on both.
        curve.OnCurveTypeChanged();
        std::vector<std::string> names;
        for (const auto& material : renderer.sharedMaterials) names.push_back(material->name);
        EXPECT_EQ(names, c.names);
        // This follows from the path being open and not from the mode: it holds even for an open
        // NoMesh curve.
        EXPECT_EQ(curve.ShouldUseEndTextureLayer(), !c.closed);
    }
}

TEST(MeshMaterials, ReadingAShortListBackRewritesIt) {
    engine::World world;
    auto& object = world.CreateGameObject("Track");
    auto& curve = object.AddComponent<Curve3D>();
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    curve.type = MeshGenerationMode::Cylinder;
    curve.endTextureLayer.material = Named("end");
    // Two entries where an open cylinder needs three: main, back and end. The two are read into
    // their layers, the end layer keeps the material set above, and the list is written back with
    // that one in third place.
    renderer.sharedMaterials = {Named("main"), Named("back")};
    curve.ReadMaterialsFromRenderer();
    EXPECT_EQ(curve.mainTextureLayer.material->name, "main");
    EXPECT_EQ(curve.backTextureLayer.material->name, "back");
    ASSERT_EQ(renderer.sharedMaterials.size(), 3u);  // 2 is below the cylinder's 3
    EXPECT_EQ(renderer.sharedMaterials[2]->name, "end");
}

TEST(MeshSettings, AverageSizeOfTheKeyframesInUse) {
    Curve3D curve;
    OpenTen(curve);
    curve.sizeSampler->constValue = 0.5f;
    AddKeyframe(*curve.sizeSampler, curve, 2, 1.0f);
    AddKeyframe(*curve.sizeSampler, curve, 6, 2.0f);
    // The average is a stored value that this call refreshes, so the switch to keyframes below
    // needs a second call.
    curve.CacheAverageSize();
    EXPECT_FLOAT_EQ(curve.averageSize, 0.5f);  // keyframes off
    curve.sizeSampler->_useKeyframes = true;
    curve.CacheAverageSize();
    // (1 + 2) / 2, the plain mean of the keyframe values. The constant 0.5 plays no part, and
    // neither do the distances: weighted over the ten units, with the end values held, the result
    // would be 1.6.
    EXPECT_FLOAT_EQ(curve.averageSize, 1.5f);
}

// Writing and reading walk the same StoredFields with different visitors, so a field listed there
// is handled in both directions.
Json Write(Curve3D& curve) {
    return engine::JsonFieldWriter::Write([&](engine::FieldVisitor& v) { curve.StoredFields(v); });
}

void Read(Curve3D& curve, const Json& json) {
    // The name given here is the root of the field paths in error messages, such as
    // Track.meshToTile.
    engine::JsonFieldReader::Read(json, "Track", [&](engine::FieldVisitor& v) { curve.StoredFields(v); });
}

TEST(MeshSettings, StoredSettingsComeBackAsTheyWere) {
    Curve3D curve;
    curve.type = MeshGenerationMode::Mesh;
    curve.ringPointCount = 5;
    curve.vertexDensity = 12;
    curve.meshPrimaryAxis = MeshPrimaryAxis::y;
    curve.mainTextureLayer.material =
        std::make_shared<Material>(Material{"Road", {0.9f, 0.9f, 0.8f, 1}, 0.2f, false});
    curve.edgeTextureLayer.settings = {TextureGenerationMode::Stretch, Marrowby::Quillon::TextureDirection::y,
                                       3};
    curve.meshToTile = StripTile();
    const Json written = Write(curve);
    EXPECT_FALSE(written["backTextureLayer"].contains("material"));  // no material, no key

    Curve3D read;
    Read(read, written);
    EXPECT_EQ(read.type, MeshGenerationMode::Mesh);
    EXPECT_EQ(read.ringPointCount, 5);
    EXPECT_EQ(read.vertexDensity, 12);
    EXPECT_EQ(read.meshPrimaryAxis, MeshPrimaryAxis::y);
    ASSERT_TRUE(read.mainTextureLayer.material);
    EXPECT_EQ(read.mainTextureLayer.material->name, "Road");
    EXPECT_FLOAT_EQ(read.mainTextureLayer.material->glossiness, 0.2f);
    EXPECT_FALSE(read.backTextureLayer.material);
    EXPECT_EQ(read.edgeTextureLayer.settings, curve.edgeTextureLayer.settings);
    ASSERT_TRUE(read.meshToTile);
    EXPECT_EQ(read.meshToTile->vertices(), curve.meshToTile->vertices());
    EXPECT_EQ(read.meshToTile->GetTriangles(0), curve.meshToTile->GetTriangles(0));
    EXPECT_EQ(read.meshToTile->uv().size(), 6u);
    // Writing the restored curve again must give the same JSON, which also covers stored fields
    // not compared one by one above.
    EXPECT_EQ(Write(read), written);
}

TEST(MeshSettings, ABadTileNamesItsPlace) {
    Curve3D curve;
    // With one vertex, 0 is the only valid index, so the 3 is out of range.
    Json stored = Json::parse(R"({"meshToTile": {"vertices": [[0, 0, 0]], "triangles": [0, 0, 3]}})");
    try {
        Read(curve, stored);
        ADD_FAILURE() << "expected an error";
    } catch (const engine::FieldError& e) {
        // The message must name both the field and the bad index, so that the faulty spot in a
        // stored file can be found from the text alone.
        EXPECT_NE(std::string(e.what()).find("Track.meshToTile"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("index 3"), std::string::npos) << e.what();
    }
}

TEST(MeshSettings, EveryLevelBuildsItsRoad) {
    int level = 1;
    for (;; ++level) {
        SCOPED_TRACE(level);
        const std::string path =
            std::string(ARCHERS_ASSET_DIR) + "/levels/Level" + std::to_string(level) + ".json";
        std::ifstream file(path);
        // Levels are numbered from 1, and the first number without a file ends the loop. Files
        // after a gap in the numbering would not be tested.
        if (!file) break;
        const Json document = Json::parse(file);
        Curve3D curve;
        // The road has to be the first object of a level and carry a Curve3D component.
        Read(curve, document["objects"][0]["components"]["Curve3D"]);
        curve.Recalculate();
        EXPECT_EQ(curve.type, MeshGenerationMode::Flat);
        EXPECT_FLOAT_EQ(curve.sizeSampler->constValue, 5.5f);  // the road's half-width
        ASSERT_TRUE(curve.mainTextureLayer.material && curve.edgeTextureLayer.material);
        auto output = Generate(curve);
        EXPECT_EQ(output->submeshCount, 4);
        EXPECT_GT(output->vertices.size(), 0u);
    }
    // Here level is the first missing number, so at least four files must have been read. Without
    // this line a wrong asset directory would pass with nothing tested.
    EXPECT_GT(level, 4);
}

}  // namespace
