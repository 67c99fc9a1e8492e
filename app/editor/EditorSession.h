#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelRun.h"
#include "engine/core/FixedStepClock.h"
#include "engine/math/Vector2.h"
#include "game/editor/LevelDocument.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class LineRenderer;
class Text;
class UIRect;
}  // namespace engine

// A finger or the mouse's left button, in framebuffer pixels from the bottom left.
struct EditorPointer {
    int id = 0;
    engine::Vector2 position;
};

// What the window or the page hands the editor each frame.
struct EditorInput {
    std::vector<EditorPointer> pointers;  // the ones held down now
    float zoom = 0;                       // wheel steps, positive towards the road
    bool vertical = false;                // the modifier: a dragged point goes up and down
    bool pan = false;                     // the mouse's right or middle button: a drag pans
};

// What saving means where the editor runs; each throws with the reason when it cannot.
struct EditorHost {
    std::function<void(LevelDocument&)> save;
    std::function<void(LevelDocument&)> download;  // the page only: the level as a file
    std::function<void()> upload;                  // the page only: asks for a file to open
    std::filesystem::path assetDir;                // for the play-test's world
};

enum class EditorTab { Track, Rotation, Size, Extrude, Color, Arc, Thickness, Objects, Mesh };

// The editor on a screen: an orbiting camera over the level document, tabs for the edit modes, a palette
// and an inspector, undo and redo, save, and a play-test in a world of its own that leaves the player's
// progress and analytics alone. It draws nothing itself: View() is the world to draw.
class EditorSession {
public:
    EditorSession(LevelDocument document, int levelNumber, EditorHost host);
    ~EditorSession();

    // One displayed frame, `seconds` after the last one.
    void Frame(EditorInput input, int width, int height, double seconds);
    engine::World& View();
    LevelDocument& document() { return document_; }
    // Replaces the level (an uploaded file); the reason when it cannot be read.
    std::optional<std::string> Open(const std::string& text, const std::string& file);

    bool Playing() const { return play_ != nullptr; }
    // Runs a button's action by its label at the next frame ("Undo", "Save", "Size", ...), for keys.
    void Command(const std::string& action) { pending_.push_back(action); }
    // Ends a play-test and goes back to the editor as it was.
    void StopPlay();
    const std::string& Status() const { return status_; }
    EditorTab Tab() const { return tab_; }
    // The screen point (framebuffer pixels) of a world point, as last drawn; empty behind the eye.
    std::optional<engine::Vector2> ScreenPoint(engine::Vector3 world);
    // The centre of a button by its label, in framebuffer pixels, for tests; empty when not shown.
    std::optional<engine::Vector2> ButtonCentre(const std::string& label) const;

private:
    struct Widgets;
    struct Drag;

    void Attach();
    void Act(const std::string& action);
    void Layout();
    void DrawOverlay();
    void EditFrame(const EditorInput& input);
    void PointerDown(engine::Vector2 at, const EditorInput& input);
    void PointerMove(engine::Vector2 at, const EditorInput& input);
    void PointerUp(engine::Vector2 at);
    void Tap(engine::Vector2 at);
    void TwoFingers(const EditorInput& input);
    void PlayFrame(const EditorInput& input, double seconds);
    void StartPlay();
    Ray RayAt(engine::Vector2 at);
    template <class F>
    auto WithSceneCamera(F&& use);
    void PlaceCamera();
    void Step(const std::string& row, int direction);
    bool IsProfile() const;
    Marrowby::Quillon::Curve3DEditMode Mode() const;
    void Try(const std::function<void()>& edit);

    LevelDocument document_;
    int level_;
    EditorHost host_;
    int attached_ = -1;  // the document generation the widgets were made in
    std::unique_ptr<Widgets> widgets_;
    engine::Camera* camera_ = nullptr;
    int width_ = 540, height_ = 960;

    // The orbit: around a point of the road, from a yaw and a pitch in degrees and a distance.
    engine::Vector3 target_;
    float yaw_ = 0, pitch_ = 40, distance_ = 60;
    bool top_ = false;

    EditorTab tab_ = EditorTab::Track;
    std::optional<RoadPick> place_;  // the last place tapped on the road
    std::optional<HandleRef> handle_;
    std::optional<int> keyframe_;
    std::optional<int> object_;
    std::optional<std::string> armed_;  // a palette item waiting for a tap on the road
    std::string status_;
    std::string fieldError_;
    std::string fieldErrorRow_;
    std::vector<std::string> pending_;  // buttons pressed during the UI's pass
    std::unique_ptr<Drag> drag_;
    std::vector<EditorPointer> last_;
    bool autopilot_ = false;
    bool waitForRelease_ = false;  // presses are ignored until every finger is up

    std::unique_ptr<engine::World> play_;
    engine::UIRect* backRect_ = nullptr;  // the play-test's way back
    engine::FixedStepClock clock_;
    LevelBot bot_;
    float endedFor_ = 0;
};
