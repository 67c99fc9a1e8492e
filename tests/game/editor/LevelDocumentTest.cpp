/*
 * Puts the level editor's document through the work of an editing session: picking on the road,
 * moving groups and keyframes, dropping objects, undo and redo, and saving. SaveText serves as the
 * measure of state, so a document before an edit and after its undo counts as equal when the text
 * is equal. RayOnto stands in for pointing at the road, FirstOf finds an object's index by
 * template, and Autoplay feeds a saved level to the game itself to show that it can be won.
 */
#include "game/editor/LevelDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/LevelRun.h"
#include "engine/assets/ObjectTree.h"
#include "engine/core/Fields.h"
#include "game/editor/ObjectPalette.h"
#include "game/flow/GameManager.h"
#include "tests/support/GameHarness.h"

using engine::Vector3;
using Marrowby::Quillon::Curve3DEditMode;
using Marrowby::Quillon::PointGroupIndex;
using Marrowby::Quillon::SplitInsertionNeighborModification;
using Json = nlohmann::ordered_json;

namespace {

// Straight down onto the road at a distance along it.
Ray RayOnto(LevelDocument& document, float distance, float offset = 0) {
    auto point = document.curve().GetPointAtDistanceAlongCurve(distance);
    // With an upright reference and a road along +z this points toward +x, so a positive offset
    // goes that way. Normalizing makes offset a distance in world units.
    Vector3 right = Vector3::Cross(point.reference, point.tangent).Normalized();
    Vector3 target = point.position + right * offset;
    return {target + Vector3(0, 30, 0), Vector3(0, -1, 0)};
}

int CountTemplate(LevelDocument& document, const std::string& name) {
    int count = 0;
    for (int i = 0; i < document.ObjectCount(); ++i) count += document.TemplateOf(i) == name;
    return count;
}

// Gives -1 when no object has the template; callers here use the result directly as an index, so
// the template must be in the level.
int FirstOf(LevelDocument& document, const std::string& name) {
    for (int i = 0; i < document.ObjectCount(); ++i)
        if (document.TemplateOf(i) == name) return i;
    return -1;
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as stored, which the exact text comparisons need. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult Autoplay(const Json& level) {
    // The tutorial is marked as seen, since it would otherwise freeze the world under the
    // autopilot.
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.WriteLevel(1, level);
    RunOptions options;
    options.driver = Driver::Autopilot;
    options.maxSeconds = 300;
    return RunLevel(game.world(), options);
}

}  // namespace

TEST(LevelDocument, ANewLevelIsAShortRoadThatTheAutopilotWinsAfterASessionOfEdits) {
    LevelDocument document = LevelDocument::New();
    EXPECT_EQ(CountTemplate(document, "FinishPoint"), 1);
    EXPECT_EQ(CountTemplate(document, "AddGate") + CountTemplate(document, "MultiplyGate"), 2);
    EXPECT_EQ(CountTemplate(document, "Spikes"), 1);
    EXPECT_GE(CountTemplate(document, "Enemy"), 20);
    EXPECT_FALSE(document.CanUndo());

    // A bend: a group inserted at distance 100 and pulled sideways; the road's profiles and objects.
    auto pick = document.PickRoad(RayOnto(document, 100));
    ASSERT_TRUE(pick);
    EXPECT_NEAR(pick->distance, 100, 0.2f);
    int group = document.InsertGroup(*pick);
    HandleRef point{group, PointGroupIndex::Position};
    Vector3 from = document.HandlePosition(point);
    ASSERT_EQ(document.PickHandle({from + Vector3(0, 20, 0), Vector3(0, -1, 0)}, 0.5f), point);
    // Brackets the moves as one drag. Each move gives an absolute position measured from the
    // start, so the handle ends 4 to the side, not 1 + 2 + 3 + 4 = 10.
    document.BeginChange();
    for (int step = 1; step <= 4; ++step) document.MoveHandle(point, from + Vector3(step, 0, 0));
    document.EndChange();
    EXPECT_NEAR(document.HandlePosition(point).x, from.x + 4, 1e-3f);
    document.InsertKeyframe(Curve3DEditMode::Size, 50);
    int wide = document.InsertKeyframe(Curve3DEditMode::Size, 80);
    document.SetKeyframeValue(Curve3DEditMode::Size, wide, 7);
    EXPECT_FLOAT_EQ(document.curve().GetSizeAtDistanceAlongCurve(80), 7);
    std::vector<int> gate = document.Drop(PaletteItemNamed("Add gate"), 45, -2.9f);
    ASSERT_EQ(gate.size(), 1u);
    // SetField returns an error message or nothing, so false means the value was accepted.
    EXPECT_FALSE(document.SetField(gate[0], "BonusController", "BonusValue", 12));
    document.MoveObject(gate[0], 47, -2.5f);
    auto placed = document.PlacementOf(gate[0]);
    ASSERT_TRUE(placed && placed->offset);
    EXPECT_FLOAT_EQ(placed->distance, 47);
    EXPECT_FLOAT_EQ(*placed->offset, -2.5f);
    // A recruit waits on the road for the crowd.
    ASSERT_EQ(document.Drop(PaletteItemNamed("Recruit"), 60, 1).size(), 1u);

    // An edit taken back and done again.
    int spikes = FirstOf(document, "Spikes");
    document.DeleteObject(spikes);
    EXPECT_EQ(CountTemplate(document, "Spikes"), 0);
    document.Undo();
    EXPECT_EQ(CountTemplate(document, "Spikes"), 1);
    document.Redo();
    // Ends on an undo, so the spikes are back on the road when the autopilot plays.
    document.Undo();
    EXPECT_EQ(CountTemplate(document, "Spikes"), 1);

    // The game gets the parsed save text, not the document in memory, so this covers saving as
    // well as editing.
    RunResult result = Autoplay(Json::parse(document.SaveText()));
    EXPECT_EQ(result.outcome, RunResult::Outcome::Won) << result.Summary();
}

TEST(LevelDocument, ABuiltInLevelComesBackAsItsOwnFileAndEditsSurviveARoundTrip) {
    std::filesystem::path level = std::filesystem::path(ARCHERS_ASSET_DIR) / "levels" / "Level3.json";
    std::string text = ReadFile(level);
    LevelDocument document = LevelDocument::FromText(text, "Level3.json");
    // Written as the built-in levels are: the same entries, keys and layout.
    Json file = Json::parse(text), unedited = Json::parse(document.SaveText());
    EXPECT_EQ(engine::ObjectTree::Format(file), text);
    ASSERT_EQ(unedited["objects"].size(), file["objects"].size());
    for (size_t i = 0; i < file["objects"].size(); ++i) {
        // Entries are paired by index, so their order must survive too. ordered_json keeps key
        // order and compares by it, so reordered fields would also differ.
        const Json& a = file["objects"][i];
        const Json& b = unedited["objects"][i];
        EXPECT_EQ(a["template"], b["template"]);
        for (auto& [name, fields] : a["components"].items()) EXPECT_EQ(fields, b["components"][name]) << i;
    }

    int gate = FirstOf(document, "MultiplyGate");
    ASSERT_FALSE(document.SetField(gate, "BonusController", "BonusValue", 3));
    document.MoveObject(gate, 30, 1.5f);
    int rotation = document.InsertKeyframe(Curve3DEditMode::Rotation, 40);
    document.SetKeyframeValue(Curve3DEditMode::Rotation, rotation, 12);
    // Flat holds the value after its keyframe, so the reloaded curve must still read 12 at 45,
    // five units further on.
    document.SetKeyframeInterpolation(Curve3DEditMode::Rotation, rotation,
                                      Marrowby::Quillon::KeyframeInterpolationMode::Flat);
    MeshSettings mesh = document.GetMeshSettings();
    mesh.vertexDensity = 14;
    mesh.mainColour = engine::Color(0.5f, 0.6f, 0.7f, 1);
    document.SetMeshSettings(mesh);
    document.SetClosedLoop(true);
    document.SetClosedLoop(false);

    std::string saved = document.SaveText();
    LevelDocument again = LevelDocument::FromText(saved, "Level3.json");
    // Loading and saving again must give the same text; the checks after it show that the edits
    // are in it, with the gate still at the same index.
    EXPECT_EQ(again.SaveText(), saved);
    EXPECT_EQ(again.Fields(gate).size(), document.Fields(gate).size());
    EXPECT_EQ(again.Fields(gate)[1].value, 3);
    EXPECT_FLOAT_EQ(again.curve().GetRotationAtDistanceAlongCurve(45), 12);
    EXPECT_FLOAT_EQ(again.GetMeshSettings().vertexDensity, 14);
    EXPECT_FLOAT_EQ(again.GetMeshSettings().mainColour.g, 0.6f);
}

TEST(LevelDocument, InsertingAndDeletingGroupsKeepsKeyframesAndObjectsWhereTheyStood) {
    LevelDocument document = LevelDocument::New();
    document.SetAutomaticTangents(false);
    // An unlocked new group splits the segment without changing its shape.
    document.curve().splitInsertionBehaviour = SplitInsertionNeighborModification::RetainCurveShape;
    document.curve().placeLockedPoints = false;
    document.InsertKeyframe(Curve3DEditMode::Rotation, 20);
    document.InsertKeyframe(Curve3DEditMode::Rotation, 110);
    // Lists the objects that have a placement, then the rotation keyframes turned from distances
    // into world positions. Places are compared in space because that is what must not move,
    // whatever happens to the stored distances.
    auto positions = [&] {
        std::vector<Vector3> all;
        for (int i = 0; i < document.ObjectCount(); ++i)
            if (document.PlacementOf(i)) all.push_back(document.ObjectAt(i).transform().position());
        for (int k = 0; k < document.KeyframeCount(Curve3DEditMode::Rotation); ++k)
            all.push_back(document.curve().GetPositionAtDistanceAlongCurve(
                document.KeyframeDistance(Curve3DEditMode::Rotation, k)));
        return all;
    };
    auto expectSame = [](const std::vector<Vector3>& before, const std::vector<Vector3>& after, size_t from) {
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = from; i < before.size(); ++i)
            EXPECT_LT((before[i] - after[i]).Magnitude(), 0.05f) << "place " << i;
    };

    std::vector<Vector3> before = positions();
    // Into the first segment, ahead of everything but the leader and the first gates.
    int group = document.InsertGroup(*document.PickRoad(RayOnto(document, 10)));
    EXPECT_EQ(group, 1);
    EXPECT_EQ(document.GroupCount(), 5);
    expectSame(before, positions(), 0);

    // The new group goes again: everything past the merged span stays as it stood.
    before = positions();
    ASSERT_TRUE(document.DeleteGroup(group));
    EXPECT_EQ(document.GroupCount(), 4);
    std::vector<Vector3> after = positions();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Deleting merges two segments into one, which may change the shape there, so places that
        // stood at z 45 or less before the deletion are not compared.
        if (before[i].z <= 45) continue;
        EXPECT_LT((before[i] - after[i]).Magnitude(), 0.05f) << "place " << i;
    }

    // A path keeps two groups.
    while (document.GroupCount() > 2) ASSERT_TRUE(document.DeleteGroup(1));
    EXPECT_FALSE(document.DeleteGroup(0));
}

TEST(LevelDocument, FieldEditsAreCheckedByTheLoadersTablesAndABadOneChangesNothing) {
    LevelDocument document = LevelDocument::New();
    int gate = FirstOf(document, "AddGate");
    struct Case {
        const char* component;
        const char* field;
        Json value;
        const char* message;
    };
    // One value out of range, one of the wrong type and one field that does not exist. Each
    // message need only be part of the error, so the second stops at its colon.
    const Case cases[] = {
        {"BonusController", "bonusType", 9, "BonusController.bonusType: 9 is outside 0 to 6"},
        {"BonusController", "BonusValue", "ten", "BonusController.BonusValue: "},
        {"BonusController", "hp", 3, "unknown field 'hp'"},
    };
    std::string saved = document.SaveText();
    for (const Case& c : cases) {
        auto error = document.SetField(gate, c.component, c.field, c.value);
        ASSERT_TRUE(error) << c.field;
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
        // A refused edit must not leave an undo step, or the next undo would appear to do nothing.
        EXPECT_FALSE(document.CanUndo());
    }
    EXPECT_EQ(document.SaveText(), saved);

    MeshSettings mesh = document.GetMeshSettings();
    mesh.ringPointCount = 2;
    // Mesh settings report a bad value by throwing, unlike SetField, which returns the message;
    // neither records an undo step.
    EXPECT_THROW(document.SetMeshSettings(mesh), engine::FieldError);
    EXPECT_FALSE(document.CanUndo());
}

TEST(LevelDocument, EveryKindOfChangeIsUndoneAndRedoneExactly) {
    LevelDocument document = LevelDocument::New();
    // Taken before any edit, so the pick fits the road that the first edit splits.
    auto pick = *document.PickRoad(RayOnto(document, 60, 1));
    EXPECT_NEAR(pick.offset, 1, 0.05f);
    int spikes = FirstOf(document, "Spikes");
    // The order matters: the colour keyframe is inserted before it is recoloured and moved as
    // index 0, the arc keyframe before it is deleted, and automatic tangents are off before a
    // tangent is moved by hand.
    const std::vector<std::function<void()>> edits = {
        [&] { document.InsertGroup(pick); },
        [&] {
            document.MoveHandle({2, PointGroupIndex::Position}, Vector3(10, 1, 50));
        },
        [&] { document.SetAutomaticTangents(false); },
        [&] {
            document.MoveHandle({2, PointGroupIndex::RightTangent}, Vector3(12, 1, 60));
        },
        [&] { document.InsertKeyframe(Curve3DEditMode::Color, 30); },
        [&] { document.SetKeyframeColour(0, engine::Color(1, 0, 0, 1)); },
        [&] { document.MoveKeyframe(Curve3DEditMode::Color, 0, 35); },
        [&] {
            document.MoveCrossSectionPoint(0, {1, PointGroupIndex::Position}, Vector3(0.4f, 0.2f, 0));
        },
        [&] { document.InsertKeyframe(Curve3DEditMode::Arc, 30); },
        [&] { document.DeleteKeyframe(Curve3DEditMode::Arc, 0); },
        [&] { document.MoveObject(spikes, 75, 1); },
        [&] { document.Drop(PaletteItemNamed("Saw"), 90, 2); },
        [&] { document.DeleteGroup(1); },
        [&] { document.SetClosedLoop(true); },
    };
    // states[i] is the text after i edits, so states[0] is the untouched level and undoing edit i
    // must give states[i - 1].
    std::vector<std::string> states = {document.SaveText()};
    for (auto& edit : edits) {
        edit();
        states.push_back(document.SaveText());
        // An edit that changed nothing would let its undo and redo checks pass without proving
        // anything.
        EXPECT_NE(states.back(), states[states.size() - 2]) << "edit " << states.size() - 1;
    }
    // i is tested and then decremented, so with 14 edits and 15 states the body sees 13 down to 0
    // and the unsigned index never wraps inside it.
    for (size_t i = states.size() - 1; i-- > 0;) {
        document.Undo();
        EXPECT_EQ(document.SaveText(), states[i]) << "undo to " << i;
    }
    // Together with the matches above, nothing left to undo means each edit recorded exactly one
    // step.
    EXPECT_FALSE(document.CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        document.Redo();
        EXPECT_EQ(document.SaveText(), states[i]) << "redo to " << i;
    }
    EXPECT_FALSE(document.CanRedo());
}

TEST(LevelDocument, SavingKeepsThePreviousFileAndWritesThroughATemporaryOne) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("archers-editor-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / "Level1.json";
    LevelDocument document = LevelDocument::New();
    document.SaveTo(file);
    EXPECT_EQ(ReadFile(file), document.SaveText());
    // There was no earlier file to keep, so the first save makes no backup.
    EXPECT_FALSE(std::filesystem::exists(folder / "Level1.json.bak"));

    std::string first = ReadFile(file);
    document.MoveObject(FirstOf(document, "Spikes"), 80, 0);
    document.SaveTo(file);
    EXPECT_EQ(ReadFile(folder / "Level1.json.bak"), first);
    EXPECT_EQ(ReadFile(file), document.SaveText());
    // Nothing else is left beside them.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
    // The two are the level and its backup; a leftover temporary file would make three.
    EXPECT_EQ(files, 2);
    // The checks above are EXPECTs, so a failed one still lets the folder be removed.
    std::filesystem::remove_all(folder);
}
