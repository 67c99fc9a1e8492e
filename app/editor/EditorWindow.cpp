/*
 * Runs the level editor on the desktop, either in a GLFW window or for a single offscreen
 * screenshot. RunEditor loads the level, builds an EditorSession around it and then loops: poll
 * events, turn mouse and keys into an EditorInput, advance the session, draw its View() and swap.
 * GLFW's callbacks carry no state of their own here, so they reach the loop through file-level
 * variables: wheel, the click flag and the session pointer. The callbacks run inside the event
 * calls on the loop's thread, so these need no locking.
 */
#include "app/editor/EditorWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <chrono>
#include <iostream>
#include <regex>
#include <thread>

#include "app/Screenshot.h"
#include "app/editor/EditorSession.h"
#include "app/render/GlRenderer.h"
#include "app/render/Offscreen.h"
#include "engine/core/JsonFields.h"
#include "game/editor/LevelDocument.h"

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

// Scroll steps add up here between frames; the loop takes the sum and resets it to zero, so
// several events in one poll count together.
float wheel = 0;
EditorSession* session = nullptr;

// A click shorter than a frame goes down and up between two polls; it still counts as one frame held.
bool pressedSinceFrame = false;

void OnMouseButton(GLFWwindow*, int button, int action, int) {
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS) pressedSinceFrame = true;
}

void OnScroll(GLFWwindow*, double, double y) {
    wheel += static_cast<float>(y);
}

// Key repeats are ignored, so holding Ctrl+Z undoes once. Commands are only queued here and run in
// the session's next frame. Escape works without a modifier, and Super counts as Control.
void OnKey(GLFWwindow*, int key, int, int action, int mods) {
    if (action != GLFW_PRESS || !session) return;
    bool control = (mods & (GLFW_MOD_CONTROL | GLFW_MOD_SUPER)) != 0;
    if (key == GLFW_KEY_ESCAPE) session->StopPlay();
    if (!control) return;
    if (key == GLFW_KEY_Z) session->Command((mods & GLFW_MOD_SHIFT) ? "Redo" : "Undo");
    if (key == GLFW_KEY_Y) session->Command("Redo");
    if (key == GLFW_KEY_S) session->Command("Save");
}

// Needs options.edit to be set. The save callback holds its own copy of the path, and download and
// upload stay empty because they belong to the page.
EditorHost DesktopHost(const Options& options) {
    EditorHost host;
    std::filesystem::path file = *options.edit;
    host.save = [file](LevelDocument& document) { document.SaveTo(file); };
    host.assetDir = options.assetDir;
    return host;
}

int Screenshot(EditorSession& editor, const Options& options) {
    OffscreenContext context;
    Framebuffer framebuffer(options.width, options.height);
    GlRenderer renderer;
    // A few frames lay out the interface; the road's mesh comes from the generator thread.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Runs at least three frames, then goes on only while the mesh is pending and the five seconds
    // last. On a timeout the picture is taken with whatever is ready.
    for (int frame = 0; frame < 3 || (editor.document().curve().meshPipeline.isWaitingForMeshResults &&
                                      std::chrono::steady_clock::now() < deadline);
         ++frame) {
        editor.Frame({}, options.width, options.height, 1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    renderer.Draw(editor.View(), options.width, options.height);
    return WriteScreenshot(*options.screenshot, options.width, options.height);
}

}  // namespace

// The whole name must match: Level12.json gives 12, while Level0.json, Level07.json and
// MyLevel3.json give nothing. A number too large for int makes std::stoi throw.
std::optional<int> LevelNumberOf(const std::filesystem::path& file) {
    std::smatch match;
    std::string name = file.filename().string();
    if (std::regex_match(name, match, std::regex(R"(Level([1-9][0-9]*)\.json)"))) return std::stoi(match[1]);
    return std::nullopt;
}

// A path that does not exist yet starts a new level, and the first save goes to that path.
LevelDocument OpenForEditing(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return LevelDocument::New();
    std::string name = file.filename().string();
    return LevelDocument::FromText(engine::ReadTextFile(file, name), name);
}

int RunEditor(const Options& options) {
    int code = 0;
    try {
        EditorSession editor(OpenForEditing(*options.edit), LevelNumberOf(*options.edit).value_or(1),
                             DesktopHost(options));
        // Returns before glfwInit, so a screenshot opens no window.
        if (options.screenshot) return Screenshot(editor, options);
        if (glfwInit() != GLFW_TRUE) throw std::runtime_error("no display for a window (is DISPLAY set?)");
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        GLFWwindow* window = glfwCreateWindow(WIDTH, HEIGHT, "Archers level editor", nullptr, nullptr);
        if (!window) {
            glfwTerminate();
            throw std::runtime_error("the window could not be opened");
        }
        glfwMakeContextCurrent(window);
        glfwSwapInterval(1);
        glfwSetScrollCallback(window, OnScroll);
        glfwSetKeyCallback(window, OnKey);
        glfwSetMouseButtonCallback(window, OnMouseButton);
        session = &editor;
        {
            // The inner scope destroys the renderer while the window's GL context still exists.
            GlRenderer renderer;
            double start = glfwGetTime(), last = start;
            while (!glfwWindowShouldClose(window) &&
                   (options.seconds <= 0 || last - start < options.seconds)) {
                glfwPollEvents();
                int width = 0, height = 0, windowWidth = 0, windowHeight = 0;
                glfwGetFramebufferSize(window, &width, &height);
                glfwGetWindowSize(window, &windowWidth, &windowHeight);
                // A minimised window can report a zero size, which would divide by zero below. The
                // loop sleeps until an event, then resets last so the wait is not passed on as one
                // long frame.
                if (width <= 0 || height <= 0 || windowWidth <= 0 || windowHeight <= 0) {
                    glfwWaitEvents();
                    last = glfwGetTime();
                    continue;
                }
                double x = 0, y = 0;
                glfwGetCursorPos(window, &x, &y);
                // GLFW gives window coordinates from the top left; the editor wants framebuffer
                // pixels from the bottom left. With a 540x960 window on a 1080x1920 framebuffer,
                // (100, 200) becomes (200, 1520).
                engine::Vector2 cursor(
                    static_cast<float>(x) * static_cast<float>(width) / static_cast<float>(windowWidth),
                    static_cast<float>(height) - static_cast<float>(y) * static_cast<float>(height) /
                                                     static_cast<float>(windowHeight));
                EditorInput input;
                bool left = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS ||
                            std::exchange(pressedSinceFrame, false);
                input.pan = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS ||
                            glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_MIDDLE) == GLFW_PRESS;
                // The mouse is always pointer 0, so a drag keeps one identity across frames.
                if (left || input.pan) input.pointers.push_back({0, cursor});
                input.vertical = glfwGetKey(window, GLFW_KEY_LEFT_SHIFT) == GLFW_PRESS ||
                                 glfwGetKey(window, GLFW_KEY_RIGHT_SHIFT) == GLFW_PRESS;
                input.zoom = std::exchange(wheel, 0.0f);
                double now = glfwGetTime();
                editor.Frame(input, width, height, now - last);
                last = now;
                renderer.Draw(editor.View(), width, height);
                glfwSwapBuffers(window);
            }
        }
        session = nullptr;
        glfwDestroyWindow(window);
        glfwTerminate();
    } catch (const std::exception& e) {
        std::cerr << "archers: " << e.what() << "\n";
        code = 1;
    }
    return code;
}
