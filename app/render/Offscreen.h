#pragma once

#include <EGL/egl.h>
#include <GLES3/gl3.h>

// Rendering with no window and no display: a GL ES 3 context on EGL's surfaceless platform, and a
// framebuffer to draw into. Used by screenshots and the render benchmark.

// A GL ES 3 context with no surface, current until destroyed. Throws std::runtime_error naming what EGL
// lacks.
class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// A framebuffer of colour and depth render buffers, bound while it lives.
class Framebuffer {
public:
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

private:
    GLuint framebuffer_ = 0;
    GLuint buffers_[2] = {};
};
