/*
 * Draws a world in two steps. Plan picks the camera, works out where the scene goes and fills the
 * renderer's one Frame with the sky, the scene and the interface. Submit uploads the meshes and
 * then issues the GL calls in that same order, each layer over the one before. The frame and the
 * mesh cache carry the state from one step to the other.
 */
#include "app/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/world/World.h"

using engine::Color;
using engine::Vector2;

using engine::Mathf::PI;

// font_ and pictures_ are declared before the layout and the interface pass, so they are complete
// when those two receive them.
GlRenderer::GlRenderer(const std::string& fontFile)
    : font_(fontFile), layout_(font_, pictures_), interface_(font_, pictures_) {}

GlRenderer::SceneView GlRenderer::SceneViewFor(int width, int height, float fieldOfView) {
    // The 9:16 rect that the game is drawn in: centred, as large as fits.
    float scale = engine::UISystem::ScaleFor(Vector2(static_cast<float>(width), static_cast<float>(height)));
    int w = std::max(1, static_cast<int>(std::lround(engine::UIRect::REFERENCE_WIDTH * scale)));
    int h = std::max(1, static_cast<int>(std::lround(engine::UIRect::REFERENCE_HEIGHT * scale)));
    SceneView view{(width - w) / 2, (height - h) / 2, w, h, fieldOfView};
    // A phone taller than 9:16 sees the world over its whole height, with the 9:16 view's width; a wider
    // screen (a desktop window) keeps the game in its 9:16 rect.
    if (height > view.height) {
        // Half the view's height at distance 1, stretched by how much taller the screen is than
        // 9:16, which keeps the horizontal field of view. For 1080 x 2400 and 60 degrees: 0.577 *
        // 0.5625 * 2400 / 1080 = 0.722, and twice its arctangent is about 71.6 degrees.
        float half = std::tan(fieldOfView * 0.5f * PI / 180.0f) * (9.0f / 16.0f) *
                     static_cast<float>(height) / static_cast<float>(width);
        view = {0, 0, width, height, 2 * std::atan(half) * 180.0f / PI};
    }
    return view;
}

engine::Camera* GlRenderer::MainCamera(const engine::World& world) {
    const auto& cameras = world.drawables().all<engine::Camera>();
    for (auto* camera : cameras) {
        const engine::GameObject& object = camera->gameObject();
        // The last comparison accepts only the camera that the object itself returns, so one
        // object cannot offer two main cameras.
        if (!object.IsDestroyed() && object.activeInHierarchy() && object.CompareTag("MainCamera") &&
            object.GetComponent<engine::Camera>() == camera)
            return camera;
    }
    for (auto* camera : cameras)
        if (engine::DrawRegistry::Shown(*camera)) return camera;
    return nullptr;
}

const GlRenderer::Frame& GlRenderer::Plan(engine::World& world, int width, int height) {
    Frame& frame = frame_;
    frame.width = width;
    frame.height = height;
    engine::Camera* camera = MainCamera(world);
    Color sky = camera ? camera->backgroundColor : Color(0.62f, 0.86f, 0.96f, 1);
    frame.view = SceneViewFor(width, height, camera ? camera->fieldOfView : 0);
    const SceneView& view = frame.view;
    // The sky fills the bars beside a 9:16 game on a wider screen.
    InterfacePass::Sky(sky, width, height, frame.sky);
    if (camera) {
        camera->SetScreenSize(view.width, view.height);
        // A plan left from the last frame is handed to Prepare again instead of being built anew.
        if (!frame.scene) frame.scene.emplace();
        scene_.Prepare(world, *camera, view.fieldOfView, sky, meshes_, *frame.scene);
    } else {
        // An empty scene makes Submit skip the scene pass; the sky and the interface are still
        // drawn.
        frame.scene.reset();
    }
    engine::Rect sceneRect{static_cast<float>(view.x), static_cast<float>(view.y),
                           static_cast<float>(view.width), static_cast<float>(view.height)};
    layout_.Build(world, width, height, camera, sceneRect, view.fieldOfView, shapes_);
    InterfacePass::Triangles(shapes_, frame.interface);
    return frame;
}

void GlRenderer::Submit(const Frame& frame) {
    meshes_.Upload();
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the scissor rect, so the test must be off for the whole framebuffer to be
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    interface_.Draw(frame.sky, frame.width, frame.height);
    if (frame.scene) {
        const SceneView& view = frame.view;
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.x, view.y, view.width, view.height);
        glViewport(view.x, view.y, view.width, view.height);
        scene_.Draw(*frame.scene);
        // The interface is laid out in pixels of the whole framebuffer, so the full viewport must
        // be back before it is drawn.
        glViewport(0, 0, frame.width, frame.height);
        glDisable(GL_SCISSOR_TEST);
    }
    interface_.Draw(frame.interface, frame.width, frame.height);
    // Meshes whose owners are gone give their buffers back.
    meshes_.Release();
}
