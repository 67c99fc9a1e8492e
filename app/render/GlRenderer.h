#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/render/Font.h"
#include "app/render/InterfaceLayout.h"
#include "app/render/InterfacePass.h"
#include "app/render/MeshCache.h"
#include "app/render/Pictures.h"
#include "app/render/ScenePass.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

// Draws a world into the current GL ES 3 framebuffer: the sky, the scene's renderers and lines from the
// main camera, then the interface. Needs a current context for its whole life.
class GlRenderer {
public:
    // The font is read from fontFile (a TrueType file).
    explicit GlRenderer(const std::string& fontFile = Font::DEFAULT_FILE);

    // Where Draw puts the world in a framebuffer, in pixels from the bottom left, and the vertical field
    // of view it gives a camera of `fieldOfView` there.
    struct SceneView {
        int x, y, width, height;
        float fieldOfView;
    };
    static SceneView SceneViewFor(int width, int height, float fieldOfView);

    // A frame worked out on the CPU, ready for the GL calls.
    struct Frame {
        int width = 0, height = 0;
        SceneView view{};
        std::vector<InterfacePass::Vertex> sky;
        std::optional<ScenePass::Plan> scene;  // none without a camera
        std::vector<InterfacePass::Vertex> interface;
    };

    // One frame into a framebuffer of width x height pixels: the world in the 9:16 rect, or over the whole
    // height of a taller screen; the interface over the whole screen.
    void Draw(engine::World& world, int width, int height) { Submit(Plan(world, width, height)); }
    // Draw's two halves: what to draw, worked out without a GL call (the main camera is told the size of the
    // view it is drawn in, as the game reads it; its field of view is left as it is), and the GL calls.
    // The frame is the renderer's own, reused by the next Plan.
    const Frame& Plan(engine::World& world, int width, int height);
    void Submit(const Frame& frame);

private:
    // The camera of the first active object tagged "MainCamera", else the first active and enabled camera.
    static engine::Camera* MainCamera(const engine::World& world);

    Frame frame_;
    std::vector<InterfaceShape> shapes_;  // the frame's interface, kept for its memory
    Font font_;
    PictureAtlas pictures_;
    InterfaceLayout layout_;
    MeshCache meshes_;
    ScenePass scene_;
    InterfacePass interface_;
};
