#include "app/Screenshot.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <iostream>
#include <thread>
#include <stdexcept>
#include <vector>

#include "app/GameWorld.h"
#include "app/LevelRun.h"
#include "app/render/GlRenderer.h"
#include "curve/geometry/Curve3D.h"
#include "engine/core/World.h"
#include "game/content/Scenes.h"

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

// A GL ES 3 context with no surface, current until destroyed.
class OffscreenContext {
public:
    OffscreenContext() {
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay) throw std::runtime_error("EGL has no eglGetPlatformDisplayEXT");
        display_ = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr))
            throw std::runtime_error("EGL has no surfaceless display");
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                           EGL_NONE};
        EGLConfig config;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0)
            throw std::runtime_error("EGL has no OpenGL ES 3 configuration");
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            throw std::runtime_error("EGL cannot make an OpenGL ES 3 context current");
    }
    ~OffscreenContext() {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// A framebuffer of colour and depth render buffers, bound while it lives.
class Framebuffer {
public:
    Framebuffer(int width, int height) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the offscreen framebuffer is incomplete");
    }
    ~Framebuffer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, buffers_);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

private:
    GLuint framebuffer_ = 0;
    GLuint buffers_[2] = {};
};

void Simulate(engine::World& world, const Options& options) {
    if (options.seconds <= 0) {
        // Boot and the game scene: the level's start freezes time under the start menu.
        world.LoadScene(BOOT_SCENE);
        for (int frame = 0; frame < 60; ++frame) world.Frame(1.0f / 60.0f);
        return;
    }
    RunOptions run;
    run.driver = options.autopilot ? Driver::Autopilot : options.noTouch ? Driver::NoTouch : Driver::Hold;
    run.seed = options.seed;
    run.maxSeconds = options.seconds;
    RunResult result = RunLevel(world, run);
    std::cout << result.Summary() << std::endl;
}

// A frame of a window shows the track a few frames after the level starts, when the generator thread is
// done; the frames above are stepped faster than that, so wait for its results (without advancing the game).
void WaitForTrackMeshes(engine::World& world) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (auto* curve : world.FindAll<Marrowby::Quillon::Curve3D>())
        while (curve->isWaitingForMeshResults && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            curve->UpdateMesh(false);
        }
}

}  // namespace

int TakeScreenshot(const Options& options) {
    try {
        auto world = MakeGameWorld(options);
        world->input().screenSize = {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
        Simulate(*world, options);
        WaitForTrackMeshes(*world);
        OffscreenContext context;
        Framebuffer framebuffer(WIDTH, HEIGHT);
        GlRenderer renderer;
        renderer.Draw(*world, WIDTH, HEIGHT);
        std::vector<unsigned char> pixels(WIDTH * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL rows run bottom up, PNG rows top down.
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(options.screenshot->c_str(), WIDTH, HEIGHT, 4, pixels.data(), WIDTH * 4)) {
            std::cerr << "archers: cannot write the screenshot '" << options.screenshot->string() << "'\n";
            return 1;
        }
        std::cout << "screenshot written to " << options.screenshot->string() << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "archers: screenshot failed: " << e.what() << "\n";
        return 1;
    }
}
