#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/Font.h"
#include "app/render/Pictures.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Mesh;
class World;
}  // namespace engine

// Draws a world into the current GL ES 3 framebuffer: the sky, the scene's renderers and lines from the
// main camera, then the UI. Needs a current context for its whole life.
class GlRenderer {
public:
    static constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The font is read from fontFile (a TrueType file).
    explicit GlRenderer(const std::string& fontFile = DefaultFontFile);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // One frame into a framebuffer of width x height pixels: the world in the 9:16 rect, or over the whole
    // height of a taller screen; the interface in the 9:16 rect.
    void Draw(engine::World& world, int width, int height);

    // Where Draw puts the world in a framebuffer, in pixels from the bottom left, and the vertical field
    // of view it gives a camera of `fieldOfView` there.
    struct SceneView {
        int x, y, width, height;
        float fieldOfView;
    };
    static SceneView SceneViewFor(int width, int height, float fieldOfView);

private:
    static engine::Camera* MainCamera(const engine::World& world);
    // The 9:16 rect, in framebuffer pixels, that the game is drawn in: centred, as large as fits.
    static void Letterbox(int width, int height, int& x, int& y, int& w, int& h);

    // A run of one sub-mesh's triangles, drawn and culled on its own.
    struct Piece {
        size_t subMesh;
        GLsizei firstIndex, indexCount;
        engine::Vector3 centre;  // a sphere around its vertices, for culling what the camera cannot see
        float radius;
    };
    struct GpuMesh {
        std::weak_ptr<engine::Mesh> source;
        uint64_t version = 0;
        uint64_t order = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<Piece> pieces;
    };
    // A vertex of the 2D pass: pixels, texture coordinates, colour.
    struct Vertex2D {
        float x, y, u, v, r, g, b, a;
        float source;  // 0 plain colour, 1 font coverage, 2 picture
    };
    using Region = PictureAtlas::Region;
    // A vertex of the line bands: world position and colour.
    struct LineVertex {
        float x, y, z, r, g, b, a;
    };

    // One surface to draw: a piece of a mesh with its object's matrix and its material's colour.
    struct Item {
        GpuMesh* mesh;
        size_t piece;
        engine::Matrix4x4 model;
        engine::Color colour;
    };

    GpuMesh& Upload(const std::shared_ptr<engine::Mesh>& mesh);
    void DrawScene(engine::World& world, engine::Camera& camera, const engine::Color& sky);
    // Runs of the same piece in a row are drawn as one instanced call when batch is set.
    void DrawItems(const std::vector<Item>& items, bool batch);
    void DrawLines(engine::World& world, const engine::Matrix4x4& viewProjection, engine::Vector3 eye);
    void DrawSky(const engine::Color& sky, int width, int height);
    // The interface over the frame; the labels in the world are placed by the camera's view in sceneRect.
    void DrawUI(engine::World& world, engine::Camera* camera, const engine::Rect& sceneRect, int width,
                int height);
    // A rect in a colour, or a part of a picture (u0..u1 of its width) tinted by it.
    void Quad2D(std::vector<Vertex2D>& out, const engine::Rect& r, const engine::Color& c,
                const Region* picture = nullptr, float u0 = 0, float u1 = 1);
    void RoundedRect2D(std::vector<Vertex2D>& out, const engine::Rect& r, float radius,
                       const engine::Color& c);
    // The part of r (or of the picture in it) that a sweep from the start angle covers, radians.
    void RadialFill2D(std::vector<Vertex2D>& out, const engine::Rect& r, float start, float sweep,
                      const engine::Color& c, const Region* picture);
    void TextAt(std::vector<Vertex2D>& out, const std::string& text, float size, engine::Vector2 anchor,
                float alignment, const engine::Color& c, bool outlined = false);
    void Flush2D(std::vector<Vertex2D>& vertices, int width, int height);

    // Below this radius on screen, in pixels, a mesh's low-detail stand-in is drawn.
    static constexpr float LowDetailPixels = 14;
    GLuint sceneProgram_ = 0, flatProgram_ = 0;
    GLuint vao2D_ = 0, vbo2D_ = 0, vaoLines_ = 0, vboLines_ = 0, instanceVbo_ = 0;
    GLuint fontTexture_ = 0, pictureTexture_ = 0;
    Font font_;
    PictureAtlas pictures_;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    uint64_t uploads_ = 0;
};
