#include "app/Windowed.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/GameWorld.h"
#include "app/Headless.h"
#include "app/audio/OpenAlBackend.h"
#include "app/render/GlRenderer.h"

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

GLFWwindow* OpenWindow() {
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    return glfwCreateWindow(540, 960, "Archers", nullptr, nullptr);
}

// The seconds of simulation and rendering per frame, summed up and printed once per second.
class FrameStats {
public:
    void Add(double now, double workSeconds) {
        if (start_ < 0) start_ = now;
        ++frames_;
        total_ += workSeconds;
        worst_ = std::max(worst_, workSeconds);
        if (now - start_ < 1.0) return;
        std::printf("frame %.2f ms average, %.2f ms worst, %.1f frames/s\n", 1000.0 * total_ / frames_,
                    1000.0 * worst_, frames_ / (now - start_));
        std::fflush(stdout);
        *this = FrameStats();
        start_ = now;
    }

private:
    double start_ = -1;
    int frames_ = 0;
    double total_ = 0;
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
        double last = glfwGetTime();
        while (!glfwWindowShouldClose(window)) {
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
            pressedSinceFrame = false;
            world->input().SetPointer(held, pointer);

            double now = glfwGetTime();
            // A stall (a drag of the window, a breakpoint) must not throw the crowd down the track.
            float step = std::clamp(static_cast<float>(now - last), 0.0f, 1.0f / 20.0f);
            last = now;
            world->Frame(step);
            renderer.Draw(*world, width, height);
            if (options.stats) stats.Add(now, glfwGetTime() - now);
            glfwSwapBuffers(window);
        }
        world->store().Save();
    } catch (const std::exception& e) {
        std::cerr << "archers: " << e.what() << "\n";
        code = 1;
    }
    glfwDestroyWindow(window);
    return code;
}
