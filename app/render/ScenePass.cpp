#include "app/render/ScenePass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/render/GlProgram.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;
using engine::Mathf::PI;

namespace {

// Lit, vertex-coloured surfaces fading into the sky with distance. Light and fog are worked out per
// vertex: the parts are small and flat-coloured, and a software renderer pays for every fragment. A
// vertex without a normal is lit as if facing up; lines are drawn unlit.
constexpr const char* SCENE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
// Per instance, the model matrix's four columns and then the tint: five texels from `instances`, starting
// at the draw's first instance.
uniform highp sampler2D instances;
uniform int firstInstance;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 lightDirection;
uniform vec3 fogColour;
uniform vec2 fogRange;
uniform float lit;
out vec4 shadedColour;
const int INSTANCE_ROW = 1024;
vec4 instanceTexel(int texel) {
    return texelFetch(instances, ivec2(texel % INSTANCE_ROW, texel / INSTANCE_ROW), 0);
}
void main() {
    int texel = (firstInstance + gl_InstanceID) * 5;
    mat4 model = mat4(instanceTexel(texel), instanceTexel(texel + 1), instanceTexel(texel + 2),
                      instanceTexel(texel + 3));
    vec4 tint = instanceTexel(texel + 4);
    vec4 world = model * vec4(position, 1.0);
    vec3 n = mat3(model) * normal;
    n = dot(n, n) < 1e-8 ? vec3(0.0, 1.0, 0.0) : normalize(n);
    // Thin parts are seen from both sides: light the side that faces the eye.
    if (dot(n, eye - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, -lightDirection), 0.0);
    vec4 base = tint * colour;
    vec3 shaded = mix(base.rgb, base.rgb * (0.55 + 0.6 * diffuse), lit);
    float fog = clamp((distance(eye, world.xyz) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    shadedColour = vec4(mix(shaded, fogColour, fog), base.a);
    gl_Position = viewProjection * world;
}
)";
constexpr const char* SCENE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 shadedColour;
out vec4 fragColour;
void main() {
    fragColour = shadedColour;
}
)";

constexpr size_t INSTANCE_FLOATS = 20;
// Texels in a row of the instance texture, as INSTANCE_ROW in the shader.
constexpr size_t INSTANCE_ROW = 1024;

// Appends the items' instances to the plan and a run for each item, or for each row of items of the same
// piece when batched.
void AddRuns(const std::vector<ScenePass::Item>& items, const std::vector<Matrix4x4>& models, bool batch,
             ScenePass::Plan& plan, std::vector<ScenePass::Run>& runs) {
    size_t base = plan.instances.size() / INSTANCE_FLOATS;
    plan.instances.resize((base + items.size()) * INSTANCE_FLOATS);
    float* out = plan.instances.data() + base * INSTANCE_FLOATS;
    for (const ScenePass::Item& item : items) {
        const float* m = models[item.model].m;
        out = std::copy(m, m + 16, out);
        *out++ = item.colour.r;
        *out++ = item.colour.g;
        *out++ = item.colour.b;
        *out++ = item.colour.a;
    }
    for (size_t first = 0; first < items.size();) {
        size_t last = first + 1;
        while (batch && last < items.size() && items[last].mesh == items[first].mesh &&
               items[last].piece == items[first].piece)
            ++last;
        runs.push_back({items[first].mesh, items[first].piece, base + first, last - first});
        first = last;
    }
}

// Into `vertices`, in place of what they held; `points` is room for a line's points in the world.
void LineBands(const engine::World& world, Vector3 eye, std::vector<ScenePass::LineVertex>& vertices,
               std::vector<Vector3>& points) {
    vertices.clear();
    for (auto* line : world.drawables().shown<engine::LineRenderer>()) {
        if (line->positionCount() < 2) continue;
        Matrix4x4 toWorld =
            line->useWorldSpace ? Matrix4x4::Identity() : line->transform().localToWorldMatrix();
        points.clear();
        for (const Vector3& p : line->positions()) points.push_back(toWorld.MultiplyPoint(p));
        const Color& c = line->color;
        size_t n = points.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            // A band facing the camera, its width running from the start to the end.
            Vector3 along = points[i + 1] - points[i];
            Vector3 side = Vector3::Cross(along, eye - points[i]).Normalized();
            auto width = [&](size_t k) {
                float t = static_cast<float>(k) / static_cast<float>(n - 1);
                return (line->startWidth + (line->endWidth - line->startWidth) * t) * line->widthMultiplier *
                       0.5f;
            };
            Vector3 a0 = points[i] - side * width(i), a1 = points[i] + side * width(i);
            Vector3 b0 = points[i + 1] - side * width(i + 1), b1 = points[i + 1] + side * width(i + 1);
            for (const Vector3& p : {a0, a1, b1, a0, b1, b0})
                vertices.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a});
        }
    }
}

}  // namespace

ScenePass::ScenePass() {
    program_ = LinkProgram(SCENE_VERTEX, SCENE_FRAGMENT, "scene");
    firstInstance_ = UniformAt(program_, "firstInstance");
    viewProjection_ = UniformAt(program_, "viewProjection");
    eye_ = UniformAt(program_, "eye");
    fogColour_ = UniformAt(program_, "fogColour");
    fogRange_ = UniformAt(program_, "fogRange");
    lit_ = UniformAt(program_, "lit");
    glUseProgram(program_);
    glUniform1i(UniformAt(program_, "instances"), INSTANCE_UNIT);
    Vector3 light = Vector3(0.35f, -1, 0.45f).Normalized();
    glUniform3f(UniformAt(program_, "lightDirection"), light.x, light.y, light.z);
    glGenTextures(1, &instanceTexture_);
    glActiveTexture(GL_TEXTURE0 + INSTANCE_UNIT);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    glGenVertexArrays(1, &vaoLines_);
    glGenBuffers(1, &vboLines_);
    glBindVertexArray(vaoLines_);
    glBindBuffer(GL_ARRAY_BUFFER, vboLines_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glDisableVertexAttribArray(1);
    glVertexAttrib3f(1, 0, 0, 0);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<const void*>(12));
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
    glDeleteVertexArrays(1, &vaoLines_);
    glDeleteBuffers(1, &vboLines_);
    glDeleteTextures(1, &instanceTexture_);
    glDeleteProgram(program_);
}

void ScenePass::Prepare(const engine::World& world, const engine::Camera& camera, float fieldOfView,
                        const Color& fog, MeshCache& meshes, Plan& plan) {
    plan.viewProjection = camera.projectionMatrix(fieldOfView) * camera.worldToCameraMatrix();
    plan.eye = camera.transform().position();
    plan.fog = fog;
    plan.fogStart = camera.farClipPlane * 0.25f;
    plan.fogEnd = camera.farClipPlane * 0.9f;
    Vector3 eye = plan.eye;

    // The sides and the far end of the view, as planes (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside.
    const float* m = plan.viewProjection.m;
    auto row = [&](int r) { return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    std::array<std::array<float, 4>, 5> planes;
    for (int i = 0; i < 5; ++i) {
        auto w = row(3), axis = row(i / 2 == 2 ? 2 : i / 2);
        float sign = i == 4 ? -1.0f : (i % 2 == 0 ? 1.0f : -1.0f);
        for (int k = 0; k < 4; ++k) planes[i][k] = w[k] + sign * axis[k];
        float length = std::sqrt(planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1] +
                                 planes[i][2] * planes[i][2]);
        for (float& v : planes[i]) v /= length;
    }
    // A part smaller than a pixel or so is not missed (the far ranks' limbs and bows), and a crowd has
    // many of them.
    Vector3 view = camera.transform().forward();
    float pixelsPerUnit =
        static_cast<float>(camera.pixelHeight) * 0.5f / std::tan(fieldOfView * 0.5f * PI / 180.0f);
    auto visible = [&](const Vector3& centre, float radius) {
        for (const auto& p : planes)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        float depth = Vector3::Dot(centre - eye, view);
        return depth <= radius || radius * pixelsPerUnit > depth * 1.2f;
    };

    // Kept from frame to frame, so that a frame allocates nothing once the crowd has been seen.
    drawn_.clear();
    opaque_.clear();
    transparent_.clear();
    models_.clear();
    // The renderers, their objects and their filters lie all over the heap, and a frame finds them cold
    // (the driver's work since the last one has pushed them out of the caches). What each one draws is read
    // in a pass of its own, whose short steps let the processor wait for many of them at once; the next
    // pass reads only what this one wrote.
    for (const engine::MeshRenderer* renderer : world.drawables().shown<engine::MeshRenderer>()) {
        const std::shared_ptr<engine::Mesh>& mesh = renderer->DrawnMesh();
        if (!mesh || mesh->vertices().empty()) continue;
        const auto& materials = renderer->sharedMaterials;
        drawn_.push_back({mesh.get(), &mesh, renderer, materials.empty() ? nullptr : materials.front().get(),
                          renderer->transform().localToWorldMatrix()});
    }
    for (const Drawn& drawn : drawn_) {
        const engine::Mesh* mesh = drawn.mesh;
        const std::shared_ptr<engine::Mesh>* owner = drawn.owner;
        const Matrix4x4& matrix = drawn.matrix;
        float scale = std::max({Vector3(matrix.m[0], matrix.m[1], matrix.m[2]).Magnitude(),
                                Vector3(matrix.m[4], matrix.m[5], matrix.m[6]).Magnitude(),
                                Vector3(matrix.m[8], matrix.m[9], matrix.m[10]).Magnitude()});
        if (const auto& low = mesh->lowDetail; low && !low->vertices().empty()) {
            const engine::Bounds& bounds = mesh->bounds();
            float depth = Vector3::Dot(matrix.MultiplyPoint(bounds.center) - eye, view);
            float pixels = bounds.extents.Magnitude() * scale * pixelsPerUnit;
            if (pixels < LOW_DETAIL_PIXELS * depth) {
                mesh = low.get();
                owner = &low;
            }
        }
        const MeshCache::Entry& entry = meshes.Prepare(*mesh, *owner);
        auto model = static_cast<uint32_t>(models_.size());
        bool seen = false;
        for (size_t k = 0; k < entry.pieces.size(); ++k) {
            const MeshCache::Piece& piece = entry.pieces[k];
            if (!visible(matrix.MultiplyPoint(piece.centre), piece.radius * scale)) continue;
            seen = true;
            const engine::Material* material = drawn.material;
            // Sub-meshes past the material list take the last material, as a missing one would be pink.
            if (const auto& materials = drawn.renderer->sharedMaterials;
                piece.subMesh > 0 && materials.size() > 1)
                material = materials[std::min(piece.subMesh, materials.size() - 1)].get();
            Color colour = material ? material->color : Color::white();
            (material && material->transparent ? transparent_ : opaque_)
                .push_back({&entry, static_cast<uint32_t>(k), model, colour});
        }
        if (seen) models_.push_back(matrix);
    }
    BatchOpaque();
    // See-through surfaces last, far to near, without hiding each other.
    std::sort(transparent_.begin(), transparent_.end(), [&](const Item& a, const Item& b) {
        auto distance = [&](const Item& i) {
            const float* m = models_[i.model].m;
            Vector3 p(m[12], m[13], m[14]);
            return (p - eye).SqrMagnitude();
        };
        return distance(a) > distance(b);
    });
    // The line bands are in the world already: the first instance is an identity model without a tint.
    plan.instances.assign({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1});
    plan.opaque.clear();
    plan.transparent.clear();
    AddRuns(batched_, models_, true, plan, plan.opaque);
    AddRuns(transparent_, models_, false, plan, plan.transparent);
    LineBands(world, eye, plan.lines, linePoints_);
}

void ScenePass::BatchOpaque() {
    // A crowd is hundreds of copies of a few part meshes: one instanced draw per mesh and piece, in the order
    // the meshes were first seen, each with its items in the order they came (a stable sort by mesh and
    // piece, counted out instead of compared). Each mesh seen this frame numbers its pieces' batches.
    ++frame_;
    meshesSeen_.clear();
    batchStarts_.clear();
    for (const Item& item : opaque_) {
        const MeshCache::Entry& entry = *item.mesh;
        if (entry.batchFrame != frame_) {
            entry.batchFrame = frame_;
            entry.firstBatch = static_cast<uint32_t>(batchStarts_.size());
            batchStarts_.resize(batchStarts_.size() + entry.pieces.size(), 0);
            meshesSeen_.push_back(&entry);
        }
        ++batchStarts_[entry.firstBatch + item.piece];
    }
    std::sort(meshesSeen_.begin(), meshesSeen_.end(),
              [](const MeshCache::Entry* a, const MeshCache::Entry* b) { return a->order < b->order; });
    uint32_t start = 0;
    for (const MeshCache::Entry* entry : meshesSeen_)
        for (size_t k = 0; k < entry->pieces.size(); ++k) {
            uint32_t& batch = batchStarts_[entry->firstBatch + k];
            uint32_t count = batch;
            batch = start;
            start += count;
        }
    batched_.resize(opaque_.size());
    for (const Item& item : opaque_) batched_[batchStarts_[item.mesh->firstBatch + item.piece]++] = item;
}

void ScenePass::Draw(const Plan& plan) {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, plan.viewProjection.m);
    glUniform3f(eye_, plan.eye.x, plan.eye.y, plan.eye.z);
    glUniform3f(fogColour_, plan.fog.r, plan.fog.g, plan.fog.b);
    glUniform2f(fogRange_, plan.fogStart, plan.fogEnd);
    glUniform1f(lit_, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes are closed or seen from their front, wound clockwise: the backs are never drawn.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);

    UploadInstances(plan.instances);
    DrawRuns(plan.opaque);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRuns(plan.transparent);
    glDisable(GL_CULL_FACE);  // line bands face the eye either way
    DrawLines(plan);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void ScenePass::UploadInstances(const std::vector<float>& instances) {
    // Whole rows, then what is left of the last one.
    size_t texels = instances.size() / 4, rows = (texels + INSTANCE_ROW - 1) / INSTANCE_ROW;
    glActiveTexture(GL_TEXTURE0 + INSTANCE_UNIT);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    if (rows > instanceRows_) {
        instanceRows_ = rows;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, INSTANCE_ROW, static_cast<GLsizei>(rows), 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    size_t full = texels / INSTANCE_ROW, rest = texels % INSTANCE_ROW;
    if (full)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, INSTANCE_ROW, static_cast<GLsizei>(full), GL_RGBA, GL_FLOAT,
                        instances.data());
    if (rest)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(full), static_cast<GLsizei>(rest), 1, GL_RGBA,
                        GL_FLOAT, instances.data() + full * INSTANCE_ROW * 4);
    glActiveTexture(GL_TEXTURE0);
}

void ScenePass::DrawRuns(const std::vector<Run>& runs) const {
    GLuint bound = 0;
    for (const Run& run : runs) {
        if (run.mesh->vao != bound) glBindVertexArray(bound = run.mesh->vao);
        glUniform1i(firstInstance_, static_cast<GLint>(run.first));
        const MeshCache::Piece& piece = run.mesh->pieces[run.piece];
        glDrawElementsInstanced(GL_TRIANGLES, piece.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<intptr_t>(piece.firstIndex) * 4),
                                static_cast<GLsizei>(run.count));
    }
}

void ScenePass::DrawLines(const Plan& plan) const {
    if (plan.lines.empty()) return;
    glUniform1i(firstInstance_, 0);
    glUniform1f(lit_, 0);
    glBindVertexArray(vaoLines_);
    glBindBuffer(GL_ARRAY_BUFFER, vboLines_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.lines.size() * sizeof(LineVertex)),
                 plan.lines.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(plan.lines.size()));
    glUniform1f(lit_, 1);
}
