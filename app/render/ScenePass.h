#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/render/MeshCache.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
struct Material;
class Mesh;
class MeshRenderer;
class World;
}  // namespace engine

// The world's surfaces as a camera sees them, lit and fogged: what lies outside the view (or is smaller than
// a pixel) culled, equal parts drawn in one instanced call each, then the see-through surfaces far to near,
// then the lines as bands facing the eye. Needs a current context for its whole life.
class ScenePass {
public:
    // A vertex of the line bands: world position and colour.
    struct LineVertex {
        float x, y, z, r, g, b, a;
    };
    // Instances first to first + count of one piece of a mesh, in one call.
    struct Run {
        const MeshCache::Entry* mesh;
        size_t piece;
        size_t first, count;
    };
    // A frame of the scene worked out without GL, ready to draw.
    struct Plan {
        engine::Matrix4x4 viewProjection;
        engine::Vector3 eye;
        engine::Color fog;
        float fogStart, fogEnd;
        // Per instance the model matrix's four columns, then the tint; the first is the line bands'.
        std::vector<float> instances;
        std::vector<Run> opaque, transparent;
        std::vector<LineVertex> lines;
    };

    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // One surface to draw: a piece of a mesh with its object's matrix (of the frame's list) and its
    // material's colour.
    struct Item {
        const MeshCache::Entry* mesh;
        uint32_t piece, model;
        engine::Color colour;
    };

    // Into `plan` (its lists are reused), the world through the camera, in a view of its pixel size with
    // the given vertical field of view (the camera itself is left as it is), fading into the fog colour.
    // Meshes not seen before are cut in `meshes`. No GL call.
    void Prepare(const engine::World& world, const engine::Camera& camera, float fieldOfView,
                 const engine::Color& fog, MeshCache& meshes, Plan& plan);
    // Into the current viewport; the meshes must have been uploaded.
    void Draw(const Plan& plan);

private:
    // Below this radius on screen, in pixels, a mesh's low-detail stand-in is drawn.
    static constexpr float LOW_DETAIL_PIXELS = 14;
    // The texture unit of the instances, apart from the interface pass's.
    static constexpr GLint INSTANCE_UNIT = 2;

    // The opaque items into `batched_`, equal pieces together.
    void BatchOpaque();
    void UploadInstances(const std::vector<float>& instances);
    void DrawRuns(const std::vector<Run>& runs) const;
    void DrawLines(const Plan& plan) const;

    // A shown renderer with something to draw: its mesh (and the pointer that owns it), its first
    // material and its object's matrix.
    struct Drawn {
        const engine::Mesh* mesh;
        const std::shared_ptr<engine::Mesh>* owner;
        const engine::MeshRenderer* renderer;
        const engine::Material* material;
        engine::Matrix4x4 matrix;
    };

    // The frame's renderers, surfaces and their objects' matrices, kept between frames for their memory.
    std::vector<Drawn> drawn_;
    std::vector<Item> opaque_, transparent_, batched_;
    std::vector<engine::Matrix4x4> models_;
    // The frame's batches: the meshes in them, and per mesh and piece where its items start.
    uint64_t frame_ = 0;
    std::vector<const MeshCache::Entry*> meshesSeen_;
    std::vector<uint32_t> batchStarts_;
    std::vector<engine::Vector3> linePoints_;
    GLuint program_ = 0;
    GLint firstInstance_ = -1, viewProjection_ = -1, eye_ = -1, fogColour_ = -1, fogRange_ = -1, lit_ = -1;
    GLuint instanceTexture_ = 0, vaoLines_ = 0, vboLines_ = 0;
    size_t instanceRows_ = 0;  // the texture's height
};
