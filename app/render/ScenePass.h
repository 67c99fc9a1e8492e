#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "app/render/MeshCache.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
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

    // The world through the camera, in a view of its pixel size with the given vertical field of view (the
    // camera itself is left as it is), fading into the fog colour. Meshes not seen before are cut in
    // `meshes`.
    static Plan Prepare(const engine::World& world, const engine::Camera& camera, float fieldOfView,
                        const engine::Color& fog, MeshCache& meshes);
    // Into the current viewport; the meshes must have been uploaded.
    void Draw(const Plan& plan);

private:
    // Below this radius on screen, in pixels, a mesh's low-detail stand-in is drawn.
    static constexpr float LOW_DETAIL_PIXELS = 14;
    // The texture unit of the instances, apart from the interface pass's.
    static constexpr GLint INSTANCE_UNIT = 2;

    void UploadInstances(const std::vector<float>& instances);
    void DrawRuns(const std::vector<Run>& runs) const;
    void DrawLines(const Plan& plan) const;

    GLuint program_ = 0;
    GLint firstInstance_ = -1;
    GLuint instanceTexture_ = 0, vaoLines_ = 0, vboLines_ = 0;
    size_t instanceRows_ = 0;  // the texture's height
};
