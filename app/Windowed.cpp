#include "app/Windowed.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

#include "app/GameWorld.h"
#include "app/Headless.h"
#include "app/LevelRun.h"
#include "app/audio/OpenAlBackend.h"
#include "app/render/GlRenderer.h"
#include "engine/core/FixedStepClock.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/world/World.h"
#include "game/flow/GameManager.h"

namespace {

// The GLFW library for the scope of a run.
struct GlfwSession {
    bool ok = glfwInit() == GLFW_TRUE;
    ~GlfwSession() {
        if (ok) glfwTerminate();
    }
};

// A click shorter than a frame goes down and up between two polls; it still counts as one frame held.
bool pressedSinceFrame = false;

void OnMouseButton(GLFWwindow*, int button, int action, int) {
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS) pressedSinceFrame = true;
}

// OpenGL 3.3 core, which also takes the GL ES 3 shaders that the browser build shares; GL ES 3 where the
// driver has no desktop core profile.
GLFWwindow* OpenWindow() {
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    if (GLFWwindow* window = glfwCreateWindow(540, 960, "Archers", nullptr, nullptr)) return window;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    return glfwCreateWindow(540, 960, "Archers", nullptr, nullptr);
}

// Where the time of a frame goes (the game's step, the renderer's commands, the swap that waits for the
// pixels), averaged and printed once per second with the worst frame and the frame rate.
class FrameStats {
public:
    void Add(double now, double game, double draw, double swap) {
        if (start_ < 0) start_ = now;
        ++frames_;
        game_ += game;
        draw_ += draw;
        swap_ += swap;
        worst_ = std::max(worst_, game + draw + swap);
        if (now - start_ < 1.0) return;
        double ms = 1000.0 / frames_;
        std::printf("frame %.2f ms (game %.2f, draw %.2f, swap %.2f), worst %.2f ms, %.1f frames/s\n",
                    (game_ + draw_ + swap_) * ms, game_ * ms, draw_ * ms, swap_ * ms, 1000.0 * worst_,
                    frames_ / (now - start_));
        std::fflush(stdout);
        *this = FrameStats();
        start_ = now;
    }

private:
    double start_ = -1;
    int frames_ = 0;
    double game_ = 0, draw_ = 0, swap_ = 0;
    double worst_ = 0;
};

}  // namespace

int RunWindowed(const Options& options) {
    GlfwSession glfw;
    GLFWwindow* window = glfw.ok ? OpenWindow() : nullptr;
    if (!window) {
        std::cerr << "archers: no display for a window (is DISPLAY set?); playing headless instead\n";
        return RunHeadless(options);
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    int code = 0;
    try {
        auto world = MakeGameWorld(options);
        if (auto sound = OpenAlBackend::Open())
            world->audio().SetBackend(std::move(sound));
        else
            std::cerr << "archers: no sound device; playing without sound\n";
        GlRenderer renderer;
        FrameStats stats;
        world->LoadScene(BootSceneName());
        LevelBot bot;
        engine::FixedStepClock clock;
        double start = glfwGetTime(), last = start;
        while (!glfwWindowShouldClose(window) && (options.seconds <= 0 || last - start < options.seconds)) {
            glfwPollEvents();
            int width = 0, height = 0;
            glfwGetFramebufferSize(window, &width, &height);
            int windowWidth = 0, windowHeight = 0;
            glfwGetWindowSize(window, &windowWidth, &windowHeight);
            if (width <= 0 || height <= 0 || windowWidth <= 0 || windowHeight <= 0) {
                glfwWaitEvents();  // minimised
                last = glfwGetTime();
                continue;
            }
            // The cursor comes in window units from the top left; the game wants pixels from the bottom left.
            double cursorX = 0, cursorY = 0;
            glfwGetCursorPos(window, &cursorX, &cursorY);
            float sx = static_cast<float>(width) / static_cast<float>(windowWidth);
            float sy = static_cast<float>(height) / static_cast<float>(windowHeight);
            engine::Vector2 pointer(static_cast<float>(cursorX) * sx,
                                    static_cast<float>(height) - static_cast<float>(cursorY) * sy);
            world->input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
            bool held = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS || pressedSinceFrame;

            double now = glfwGetTime();
            // The game's steps for the time since the last frame; a frame between two steps feeds none, and
            // its click and movement go to the next step.
            for (int steps = clock.StepsFor(now - last); steps > 0; --steps) {
                if (!(options.autopilot && bot.Drive(*world))) world->input().SetPointer(held, pointer);
                pressedSinceFrame = false;
                world->Frame(clock.step());
            }
            last = now;
            double stepped = glfwGetTime();
            renderer.Draw(*world, width, height);
            double drawn = glfwGetTime();
            glfwSwapBuffers(window);
            if (options.stats) stats.Add(now, stepped - now, drawn - stepped, glfwGetTime() - drawn);
        }
        world->store().Save();
    } catch (const std::exception& e) {
        std::cerr << "archers: " << e.what() << "\n";
        code = 1;
    }
    glfwDestroyWindow(window);
    return code;
}
