/*
 * Drives an EditorSession without a window, frame by frame, with the pointers a finger would make,
 * and checks the LevelDocument behind it. World points become touches through ScreenPoint and
 * buttons are found by their label, so nearly no screen positions are written down here. Each test
 * runs one empty frame before its first gesture. Time is simulated at 60 frames a second, so a
 * long play-test does not wait for the clock.
 */
#include "app/editor/EditorSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/editor/LevelDocument.h"

using engine::Vector2;
using engine::Vector3;
using Marrowby::Quillon::PointGroupIndex;

namespace {

// Used both for the frames and for placing the play-test's back button; if the two differed, that
// tap would miss.
constexpr int WIDTH = 540, HEIGHT = 960;

// An editor on a new level whose saves land in `saved`.
struct Editor {
    // Declared before the session, so it is constructed earlier and destroyed later than the
    // session whose save callback writes to it.
    std::string saved;
    EditorSession session{LevelDocument::New(), 1, Host()};

    EditorHost Host() {
        EditorHost host;
        // The callback holds this object's address, so an Editor must stay where it was created
        // and not be copied or moved.
        host.save = [this](LevelDocument& document) { saved = document.SaveText(); };
        host.assetDir = ARCHERS_ASSET_DIR;
        return host;
    }
    void Frame(std::vector<EditorPointer> pointers = {}, bool vertical = false) {
        EditorInput input;
        input.pointers = std::move(pointers);
        input.vertical = vertical;
        session.Frame(input, WIDTH, HEIGHT, 1.0 / 60);
    }
    // Down, through the points, up: one frame each.
    void Drag(const std::vector<Vector2>& path, bool vertical = false) {
        // The pointer keeps the id 0 in each frame, which makes the points one finger's path.
        // Three points take four frames, the last one without a pointer as the release.
        for (Vector2 at : path) Frame({{0, at}}, vertical);
        Frame();
    }
    void Tap(Vector2 at) { Drag({at}); }
    void Press(const std::string& label) {
        auto at = session.ButtonCentre(label);
        // Leaves only Press, not the calling test, but keeps the empty optional from being
        // dereferenced.
        ASSERT_TRUE(at) << label;
        Tap(*at);
    }
};

}  // namespace

TEST(EditorSession, DraggingAPointGroupMovesItInTheRoadsPlaneAndUndoPutsItBack) {
    Editor editor;
    editor.Frame();
    LevelDocument& document = editor.session.document();
    HandleRef group{1, PointGroupIndex::Position};
    Vector3 before = document.HandlePosition(group);
    auto from = editor.session.ScreenPoint(before);
    ASSERT_TRUE(from);
    // Starts exactly on the handle to grab it, then moves in two steps to 40 pixels right of it.
    editor.Drag({*from, *from + Vector2(15, 0), *from + Vector2(40, 0)});
    Vector3 after = editor.session.document().HandlePosition(group);
    EXPECT_GT(after.x, before.x + 0.5f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);

    // With the modifier the point goes up instead.
    from = editor.session.ScreenPoint(after);
    // Screen y grows upwards here, so +40 pixels must raise the point.
    editor.Drag({*from, *from + Vector2(0, 15), *from + Vector2(0, 40)}, true);
    Vector3 lifted = editor.session.document().HandlePosition(group);
    EXPECT_GT(lifted.y, after.y + 0.2f);
    EXPECT_NEAR(lifted.x, after.x, 1e-3f);

    // A drag is one undo step however many frames it took: two presses take back the two drags.
    editor.Press("Undo");
    editor.Press("Undo");
    Vector3 back = editor.session.document().HandlePosition(group);
    EXPECT_LT((back - before).Magnitude(), 1e-3f);
    editor.Press("Save");
    // The text starts empty, so finding the key shows that the button reached the host's save
    // callback.
    EXPECT_NE(editor.saved.find("\"objects\""), std::string::npos);
}

TEST(EditorSession, APaletteItemDropsWhereTheRoadIsTappedAndTheInspectorEditsIt) {
    Editor editor;
    editor.Frame();
    // The count before the drop is also the index of the new object, which is added at the end.
    int objects = editor.session.document().ObjectCount();
    editor.Press("Objects");
    editor.Press("Saw");
    Vector3 road = editor.session.document().curve().GetPositionAtDistanceAlongCurve(25);
    editor.Tap(*editor.session.ScreenPoint(road));
    LevelDocument& document = editor.session.document();
    ASSERT_EQ(document.ObjectCount(), objects + 1);
    EXPECT_EQ(document.TemplateOf(objects), "Saw");
    // The tap goes from the road to the screen and back, so the distance returns near 25 rather
    // than exactly.
    EXPECT_NEAR(document.PlacementOf(objects)->distance, 25, 1.0f);
}

TEST(EditorSession, APlayTestWithTheBotEndsBackInTheEditor) {
    Editor editor;
    editor.Frame();
    // The play-test's own button leads back at once.
    editor.Press("Play");
    ASSERT_TRUE(editor.session.Playing());
    for (int frame = 0; frame < 30; ++frame) editor.Frame();
    // The button's place is given in reference units, 120 from the left and 250 below the top with
    // y upwards, and scaled to pixels.
    Vector2 back = engine::UISystem::ToScreen(Vector2(120, engine::UIRect::REFERENCE_HEIGHT - 250),
                                              Vector2(WIDTH, HEIGHT));
    editor.Tap(back);
    editor.Frame();
    EXPECT_FALSE(editor.session.Playing());

    editor.Press("Bot off");
    editor.Press("Play");
    ASSERT_TRUE(editor.session.Playing());
    int frames = 0;
    // No pointers are sent, so the run must end by itself. The bound is 7200 frames, 120 simulated
    // seconds; a level still running then fails the check on Playing below.
    for (; frames < 60 * 120 && editor.session.Playing(); ++frames) editor.Frame();
    // The level runs for a while before it ends.
    EXPECT_GT(frames, 60 * 10);
    EXPECT_FALSE(editor.session.Playing());
    EXPECT_EQ(editor.session.Tab(), EditorTab::Track);
}

TEST(EditorSession, DraggingACrossSectionPointMovesItInItsPlaneAndUndoPutsItBack) {
    Editor editor;
    editor.Frame();
    editor.Press("Extrude");
    // This reference is used across the drag and the undo, so the session must keep the same
    // document object throughout.
    LevelDocument& document = editor.session.document();
    using Marrowby::Quillon::Curve3DEditMode;
    ASSERT_GE(document.KeyframeCount(Curve3DEditMode::Extrude), 1);
    // A tap on the keyframe's marker chooses it, which shows its cross-section.
    float distance = document.KeyframeDistance(Curve3DEditMode::Extrude, 0);
    editor.Tap(*editor.session.ScreenPoint(document.curve().GetPositionAtDistanceAlongCurve(distance)));
    std::vector<Vector3> before = document.CrossSection(0);
    ASSERT_GE(before.size(), 2u);
    // The same last point in two forms: the world position is what can be projected and grabbed,
    // the section's own coordinates are what the checks compare.
    Vector3 world = document.CrossSectionInWorld(0).back();
    auto from = editor.session.ScreenPoint(world);
    ASSERT_TRUE(from);
    editor.Drag({*from, *from + Vector2(0, 15), *from + Vector2(0, 60)});
    std::vector<Vector3> after = document.CrossSection(0);
    // Only the dragged point moved, up and out of the road in its own plane.
    EXPECT_GT(after.back().y, before.back().y + 0.2f);
    // An unchanged z shows that the point stayed in the plane of its section.
    EXPECT_NEAR(after.back().z, before.back().z, 1e-4f);
    for (size_t i = 0; i + 1 < before.size(); ++i) EXPECT_LT((after[i] - before[i]).Magnitude(), 1e-4f);
    // The point stays under the finger.
    auto now = editor.session.ScreenPoint(document.CrossSectionInWorld(0).back());
    ASSERT_TRUE(now);
    EXPECT_LT((*now - (*from + Vector2(0, 60))).Magnitude(), 2.0f);

    editor.Press("Undo");
    EXPECT_LT((document.CrossSection(0).back() - before.back()).Magnitude(), 1e-4f);
}
