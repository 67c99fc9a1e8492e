#include "app/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldImage.h"
#include "engine/ui/WorldText.h"
#include "engine/world/World.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float PI = 3.14159265f;

// Lit, vertex-coloured surfaces fading into the sky with distance. Light and fog are worked out per
// vertex: the parts are small and flat-coloured, and a software renderer pays for every fragment. A
// vertex without a normal is lit as if facing up; lines are drawn unlit.
constexpr const char* SCENE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 3) in mat4 model;  // per instance, locations 3 to 6
layout(location = 7) in vec4 tint;   // per instance
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 lightDirection;
uniform vec3 fogColour;
uniform vec2 fogRange;
uniform float lit;
out vec4 shadedColour;
void main() {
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
// The sky and the UI: pixels of the framebuffer, a colour, and per vertex what it samples: nothing (0),
// the font atlas's coverage (1) or the picture atlas (2).
constexpr const char* FLAT_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
layout(location = 3) in float source;
uniform vec2 screen;
out vec2 texCoord;
out vec4 vertexColour;
out float sampled;
void main() {
    texCoord = uv;
    vertexColour = colour;
    sampled = source;
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* FLAT_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 texCoord;
in vec4 vertexColour;
in float sampled;
uniform sampler2D font;
uniform sampler2D pictures;
out vec4 fragColour;
void main() {
    if (sampled < 0.5)
        fragColour = vertexColour;
    else if (sampled < 1.5)
        fragColour = vec4(vertexColour.rgb, vertexColour.a * texture(font, texCoord).r);
    else
        fragColour = vertexColour * texture(pictures, texCoord);
}
)";

GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("the ") + name + " shader does not compile: " + log);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* name) {
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vertex, name), f = Compile(GL_FRAGMENT_SHADER, fragment, name);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("the ") + name + " shaders do not link: " + log);
    }
    return program;
}

GLint At(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// A vertex array over one buffer whose float attributes follow each other with the given sizes.
void Layout(GLuint vao, GLuint vbo, std::initializer_list<int> sizes) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int stride = 0;
    for (int s : sizes) stride += s;
    int offset = 0, location = 0;
    for (int s : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, s, GL_FLOAT, GL_FALSE, stride * 4,
                              reinterpret_cast<const void*>(static_cast<intptr_t>(offset * 4)));
        offset += s;
    }
}

Color Lighter(const Color& c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

}  // namespace

GlRenderer::GlRenderer(const std::string& fontFile) : font_(fontFile) {
    sceneProgram_ = Link(SCENE_VERTEX, SCENE_FRAGMENT, "scene");
    flatProgram_ = Link(FLAT_VERTEX, FLAT_FRAGMENT, "UI");
    glGenVertexArrays(1, &vao2D_);
    glGenBuffers(1, &vbo2D_);
    Layout(vao2D_, vbo2D_, {2, 2, 4, 1});
    glGenBuffers(1, &instanceVbo_);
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

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::AtlasSize, Font::AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &pictureTexture_);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictures_.size(), pictures_.size(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pictures_.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlRenderer::~GlRenderer() {
    for (auto& [key, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    glDeleteVertexArrays(1, &vao2D_);
    glDeleteBuffers(1, &vbo2D_);
    glDeleteVertexArrays(1, &vaoLines_);
    glDeleteBuffers(1, &vboLines_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &pictureTexture_);
    glDeleteProgram(sceneProgram_);
    glDeleteProgram(flatProgram_);
}

void GlRenderer::Letterbox(int width, int height, int& x, int& y, int& w, int& h) {
    float scale = engine::UISystem::ScaleFor(Vector2(static_cast<float>(width), static_cast<float>(height)));
    w = std::max(1, static_cast<int>(std::lround(engine::UIRect::ReferenceWidth * scale)));
    h = std::max(1, static_cast<int>(std::lround(engine::UIRect::ReferenceHeight * scale)));
    x = (width - w) / 2;
    y = (height - h) / 2;
}

GlRenderer::SceneView GlRenderer::SceneViewFor(int width, int height, float fieldOfView) {
    SceneView view{0, 0, 0, 0, fieldOfView};
    Letterbox(width, height, view.x, view.y, view.width, view.height);
    // A phone taller than 9:16 sees the world over its whole height, with the 9:16 view's width; a wider
    // screen (a desktop window) keeps the game in its 9:16 rect.
    if (height > view.height) {
        float half = std::tan(fieldOfView * 0.5f * PI / 180.0f) * (9.0f / 16.0f) *
                     static_cast<float>(height) / static_cast<float>(width);
        view = {0, 0, width, height, 2 * std::atan(half) * 180.0f / PI};
    }
    return view;
}

engine::Camera* GlRenderer::MainCamera(const engine::World& world) {
    // The camera of the first object tagged as the main one, else the first active and enabled camera.
    const auto& cameras = world.drawables().all<engine::Camera>();
    for (auto* camera : cameras) {
        const engine::GameObject& object = camera->gameObject();
        if (!object.IsDestroyed() && object.activeInHierarchy() && object.CompareTag("MainCamera") &&
            object.GetComponent<engine::Camera>() == camera)
            return camera;
    }
    for (auto* camera : cameras)
        if (engine::DrawRegistry::Shown(*camera)) return camera;
    return nullptr;
}

void GlRenderer::Draw(engine::World& world, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    engine::Camera* camera = MainCamera(world);
    Color sky = camera ? camera->backgroundColor : Color(0.62f, 0.86f, 0.96f, 1);
    SceneView view = SceneViewFor(width, height, camera ? camera->fieldOfView : 0);
    int x = view.x, y = view.y, w = view.width, h = view.height;

    // The sky fills the bars beside a 9:16 game on a wider screen.
    DrawSky(sky, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    float fieldOfView = camera ? camera->fieldOfView : 0;
    if (camera) {
        camera->SetScreenSize(w, h);
        camera->fieldOfView = view.fieldOfView;
        glViewport(x, y, w, h);
        DrawScene(world, *camera, sky);
        glViewport(0, 0, width, height);
    }
    glDisable(GL_SCISSOR_TEST);
    DrawUI(world, camera,
           {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)},
           width, height);
    if (camera) camera->fieldOfView = fieldOfView;

    // Meshes whose owners are gone give their buffers back.
    std::erase_if(meshes_, [](auto& entry) {
        if (!entry.second.source.expired()) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ibo);
        return true;
    });
}

GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<engine::Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    // The same address may hold a new mesh once the old one is gone.
    if (gpu.vao && gpu.version == mesh->version() && gpu.source.lock() == mesh) return gpu;
    if (!gpu.vao) {
        gpu.order = ++uploads_;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        Layout(gpu.vao, gpu.vbo, {3, 3, 4});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        for (int column = 0; column < 5; ++column) {
            glEnableVertexAttribArray(3 + column);
            glVertexAttribDivisor(3 + column, 1);
        }
    }
    gpu.source = mesh;
    gpu.version = mesh->version();
    const auto& positions = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& colours = mesh->colors32();
    // Each sub-mesh is cut into pieces of consecutive triangles, each with its own compact run of vertices
    // and its own bounds: a software renderer shades every vertex in the index range of a draw, and a long
    // track is mostly out of view. The generators lay triangles out along the track, so a run of them is
    // one stretch of it.
    constexpr size_t PIECE_TRIANGLES = 512;
    std::vector<float> data;
    std::vector<uint32_t> indices;
    std::vector<int64_t> remap(positions.size(), -1);
    gpu.pieces.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& triangles = mesh->GetTriangles(s);
        for (size_t first = 0; first < triangles.size(); first += PIECE_TRIANGLES * 3) {
            size_t end = std::min(triangles.size(), first + PIECE_TRIANGLES * 3);
            Piece piece{static_cast<size_t>(s),
                        static_cast<GLsizei>(indices.size()),
                        static_cast<GLsizei>(end - first),
                        {},
                        0};
            Vector3 low = positions[triangles[first]], high = low;
            std::vector<uint32_t> used;
            for (size_t i = first; i < end; ++i) {
                uint32_t old = triangles[i];
                if (remap[old] < 0) {
                    remap[old] = static_cast<int64_t>(data.size() / 10);
                    used.push_back(old);
                    const Vector3& p = positions[old];
                    Vector3 n = old < normals.size() ? normals[old] : Vector3();
                    engine::Color32 c =
                        old < colours.size() ? colours[old] : engine::Color32(255, 255, 255, 255);
                    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r / 255.0f, c.g / 255.0f,
                                             c.b / 255.0f, c.a / 255.0f});
                    low = Vector3::Min(low, p);
                    high = Vector3::Max(high, p);
                }
                indices.push_back(static_cast<uint32_t>(remap[old]));
            }
            for (uint32_t old : used) remap[old] = -1;
            piece.centre = (low + high) * 0.5f;
            piece.radius = (high - low).Magnitude() * 0.5f;
            gpu.pieces.push_back(piece);
        }
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    return gpu;
}

void GlRenderer::DrawScene(engine::World& world, engine::Camera& camera, const Color& sky) {
    engine::Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Vector3 eye = camera.transform().position();
    glUseProgram(sceneProgram_);
    glUniformMatrix4fv(At(sceneProgram_, "viewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(At(sceneProgram_, "eye"), eye.x, eye.y, eye.z);
    Vector3 light = Vector3(0.35f, -1, 0.45f).Normalized();
    glUniform3f(At(sceneProgram_, "lightDirection"), light.x, light.y, light.z);
    glUniform3f(At(sceneProgram_, "fogColour"), sky.r, sky.g, sky.b);
    glUniform2f(At(sceneProgram_, "fogRange"), camera.farClipPlane * 0.25f, camera.farClipPlane * 0.9f);
    glUniform1f(At(sceneProgram_, "lit"), 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes are closed or seen from their front, wound clockwise: the backs are never drawn.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);

    // The sides and the far end of the view, as planes (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside.
    const float* m = viewProjection.m;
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
        static_cast<float>(camera.pixelHeight) * 0.5f / std::tan(camera.fieldOfView * 0.5f * PI / 180.0f);
    auto visible = [&](const Vector3& centre, float radius) {
        for (const auto& p : planes)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        float depth = Vector3::Dot(centre - eye, view);
        return depth <= radius || radius * pixelsPerUnit > depth * 1.2f;
    };

    std::vector<Item> opaque, transparent;
    for (auto* renderer : world.drawables().all<engine::MeshRenderer>()) {
        if (!engine::DrawRegistry::Shown(*renderer)) continue;
        std::shared_ptr<engine::Mesh> mesh;
        if (auto* body = dynamic_cast<engine::BodyRenderer*>(renderer))
            mesh = body->sharedMesh;
        else if (auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>())
            mesh = filter->mesh;
        if (!mesh || mesh->vertices().empty()) continue;
        engine::Matrix4x4 matrix = renderer->transform().localToWorldMatrix();
        float scale = std::max({Vector3(matrix.m[0], matrix.m[1], matrix.m[2]).Magnitude(),
                                Vector3(matrix.m[4], matrix.m[5], matrix.m[6]).Magnitude(),
                                Vector3(matrix.m[8], matrix.m[9], matrix.m[10]).Magnitude()});
        if (mesh->lowDetail && !mesh->lowDetail->vertices().empty()) {
            float depth = Vector3::Dot(matrix.MultiplyPoint(mesh->bounds().center) - eye, view);
            float pixels = mesh->bounds().extents.Magnitude() * scale * pixelsPerUnit;
            if (pixels < LowDetailPixels * depth) mesh = mesh->lowDetail;
        }
        GpuMesh& gpu = Upload(mesh);
        for (size_t k = 0; k < gpu.pieces.size(); ++k) {
            const Piece& piece = gpu.pieces[k];
            if (!visible(matrix.MultiplyPoint(piece.centre), piece.radius * scale)) continue;
            // Sub-meshes past the material list take the last material, as a missing one would be pink.
            const auto& materials = renderer->sharedMaterials;
            const engine::Material* material =
                materials.empty() ? nullptr : materials[std::min(piece.subMesh, materials.size() - 1)].get();
            Color colour = material ? material->color : Color::white();
            (material && material->transparent ? transparent : opaque).push_back({&gpu, k, matrix, colour});
        }
    }
    // A crowd is hundreds of copies of a few part meshes: one instanced draw per mesh and sub-mesh.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return std::tie(a.mesh->order, a.piece) < std::tie(b.mesh->order, b.piece);
    });
    DrawItems(opaque, true);
    // See-through surfaces last, far to near, without hiding each other.
    std::sort(transparent.begin(), transparent.end(), [&](const Item& a, const Item& b) {
        auto distance = [&](const Item& i) {
            Vector3 p(i.model.m[12], i.model.m[13], i.model.m[14]);
            return (p - eye).SqrMagnitude();
        };
        return distance(a) > distance(b);
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent, false);
    glDisable(GL_CULL_FACE);  // line bands face the eye either way
    DrawLines(world, viewProjection, eye);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void GlRenderer::DrawItems(const std::vector<Item>& items, bool batch) {
    if (items.empty()) return;
    // Per instance: the model matrix's four columns, then the tint.
    std::vector<float> instances;
    instances.reserve(items.size() * 20);
    for (const Item& item : items) {
        instances.insert(instances.end(), item.model.m, item.model.m + 16);
        instances.insert(instances.end(), {item.colour.r, item.colour.g, item.colour.b, item.colour.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * 4), instances.data(),
                 GL_STREAM_DRAW);
    for (size_t first = 0; first < items.size();) {
        size_t last = first + 1;
        while (batch && last < items.size() && items[last].mesh == items[first].mesh &&
               items[last].piece == items[first].piece)
            ++last;
        const GpuMesh& mesh = *items[first].mesh;
        glBindVertexArray(mesh.vao);
        for (int column = 0; column < 5; ++column)
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, 80,
                                  reinterpret_cast<const void*>(first * 80 + column * 16));
        const Piece& piece = mesh.pieces[items[first].piece];
        auto [start, count] = std::pair(piece.firstIndex, piece.indexCount);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<intptr_t>(start) * 4),
                                static_cast<GLsizei>(last - first));
        first = last;
    }
}

void GlRenderer::DrawLines(engine::World& world, const engine::Matrix4x4& viewProjection, Vector3 eye) {
    std::vector<LineVertex> vertices;
    for (auto* line : world.drawables().all<engine::LineRenderer>()) {
        if (!engine::DrawRegistry::Shown(*line) || line->positionCount() < 2) continue;
        engine::Matrix4x4 toWorld =
            line->useWorldSpace ? engine::Matrix4x4::Identity() : line->transform().localToWorldMatrix();
        std::vector<Vector3> points;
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
    if (vertices.empty()) return;
    // The band's vertices are in the world already: an identity model and no tint.
    for (int column = 0; column < 4; ++column)
        glVertexAttrib4f(3 + column, column == 0, column == 1, column == 2, column == 3);
    glVertexAttrib4f(7, 1, 1, 1, 1);
    glUniformMatrix4fv(At(sceneProgram_, "viewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform1f(At(sceneProgram_, "lit"), 0);
    glBindVertexArray(vaoLines_);
    glBindBuffer(GL_ARRAY_BUFFER, vboLines_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glUniform1f(At(sceneProgram_, "lit"), 1);
}

void GlRenderer::DrawSky(const Color& sky, int width, int height) {
    // Light blue overhead, fading to the pale cyan of the fog at the horizon.
    Color top(sky.r * 0.62f, sky.g * 0.84f, std::min(1.0f, sky.b * 1.02f), 1);
    Color bottom = Lighter(sky, 0.25f);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    std::vector<Vertex2D> v = {
        {0, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1, 0}, {w, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1, 0},
        {w, h, 0, 0, top.r, top.g, top.b, 1, 0},          {0, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1, 0},
        {w, h, 0, 0, top.r, top.g, top.b, 1, 0},          {0, h, 0, 0, top.r, top.g, top.b, 1, 0},
    };
    Flush2D(v, width, height);
}

void GlRenderer::Quad2D(std::vector<Vertex2D>& out, const engine::Rect& r, const Color& c,
                        const Region* picture, float u0, float u1) {
    // Picture rows run top down, the screen's y up.
    float pu0 = 0, pv0 = 0, pu1 = 0, pv1 = 0, source = 0;
    if (picture) {
        pu0 = picture->u0 + (picture->u1 - picture->u0) * u0;
        pu1 = picture->u0 + (picture->u1 - picture->u0) * u1;
        pv0 = picture->v1;
        pv1 = picture->v0;
        source = 2;
    }
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    for (auto [x, y, u, v] : {std::tuple{x0, y0, pu0, pv0},
                              {x1, y0, pu1, pv0},
                              {x1, y1, pu1, pv1},
                              {x0, y0, pu0, pv0},
                              {x1, y1, pu1, pv1},
                              {x0, y1, pu0, pv1}})
        out.push_back({x, y, u, v, c.r, c.g, c.b, c.a, source});
}

void GlRenderer::RoundedRect2D(std::vector<Vertex2D>& out, const engine::Rect& r, float radius,
                               const Color& c) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius < 1) {
        Quad2D(out, r, c);
        return;
    }
    // A fan from the centre over the outline: four quarter circles joined by the straight edges.
    constexpr int STEPS = 6;
    std::vector<Vector2> outline;
    const Vector2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + radius, r.y + r.height - radius},
                                {r.x + radius, r.y + radius},
                                {r.x + r.width - radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= STEPS; ++i) {
            float a = (static_cast<float>(corner) + static_cast<float>(i) / STEPS) * PI / 2;
            outline.push_back(corners[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
        }
    Vector2 centre = r.center();
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % outline.size()];
        for (const Vector2& p : {centre, a, b}) out.push_back({p.x, p.y, 0, 0, c.r, c.g, c.b, c.a, 0});
    }
}

void GlRenderer::RadialFill2D(std::vector<Vertex2D>& out, const engine::Rect& r, float start, float sweep,
                              const Color& c, const Region* picture) {
    // Rays from the centre to the rect's border, so that a full turn covers the whole picture.
    Vector2 centre = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto vertex = [&](float angle) {
        float dx = std::cos(angle), dy = std::sin(angle);
        float reach = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                               std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        return Vector2(centre.x + dx * reach, centre.y + dy * reach);
    };
    auto push = [&](Vector2 p) {
        float u = 0, v = 0;
        if (picture) {
            u = picture->u0 + (picture->u1 - picture->u0) * (p.x - r.x) / r.width;
            v = picture->v0 + (picture->v1 - picture->v0) * (r.y + r.height - p.y) / r.height;
        }
        out.push_back({p.x, p.y, u, v, c.r, c.g, c.b, c.a, picture ? 2.0f : 0.0f});
    };
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (2 * PI) * 64)));
    for (int i = 0; i < steps; ++i) {
        float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        push(centre);
        push(vertex(a0));
        push(vertex(a1));
    }
}

void GlRenderer::TextAt(std::vector<Vertex2D>& out, const std::string& text, float size, Vector2 anchor,
                        float alignment, const Color& c, bool outlined) {
    // Lines stacked downwards, the block centred on the anchor's height; alignment 0 left, 0.5 centre, 1
    // right. A soft shadow under the glyphs keeps them readable on the sky and on the road; an outlined
    // text (the signs in the world, small and far) gets a dark rim all round instead.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    float scale = size / Font::BakedPixels;
    float lineHeight = size * 1.15f;
    float drop = std::max(1.0f, size * 0.05f);
    std::vector<std::tuple<float, float, Color>> passes;
    if (outlined) {
        float rim = std::max(1.0f, size * 0.06f);
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * PI / 4;
            passes.emplace_back(rim * std::cos(a), rim * std::sin(a), Color(0.05f, 0.08f, 0.2f, c.a * 0.8f));
        }
    } else {
        passes.emplace_back(drop, -drop, Color(0, 0, 0, c.a * 0.35f));
    }
    passes.emplace_back(0.0f, 0.0f, c);
    for (auto [dx, dy, colour] : passes) {
        float baseline = anchor.y + lineHeight * static_cast<float>(lines.size()) * 0.5f - size * 0.8f + dy;
        for (const std::string& line : lines) {
            float x = 0;
            float left = anchor.x - font_.Width(line) * scale * alignment + dx;
            Font::Quad q;
            for (char ch : line) {
                if (!font_.Glyph(ch, x, q)) continue;
                float x0 = left + q.x0 * scale, x1 = left + q.x1 * scale;
                float y0 = baseline - q.y1 * scale, y1 = baseline - q.y0 * scale;
                for (auto [px, py, u, v] : {std::tuple{x0, y0, q.u0, q.v1},
                                            {x1, y0, q.u1, q.v1},
                                            {x1, y1, q.u1, q.v0},
                                            {x0, y0, q.u0, q.v1},
                                            {x1, y1, q.u1, q.v0},
                                            {x0, y1, q.u0, q.v0}})
                    out.push_back({px, py, u, v, colour.r, colour.g, colour.b, colour.a, 1});
            }
            baseline -= lineHeight;
        }
    }
}

void GlRenderer::Flush2D(std::vector<Vertex2D>& vertices, int width, int height) {
    if (vertices.empty()) return;
    glUseProgram(flatProgram_);
    glUniform2f(At(flatProgram_, "screen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(At(flatProgram_, "font"), 0);
    glUniform1i(At(flatProgram_, "pictures"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao2D_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo2D_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    vertices.clear();
}

namespace {

// The largest rect of the given aspect (width / height) centred in r.
engine::Rect Fit(const engine::Rect& r, float aspect) {
    if (aspect <= 0 || r.height <= 0) return r;
    float w = std::min(r.width, r.height * aspect), h = w / aspect;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

Color Times(const Color& a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a};
}

}  // namespace

void GlRenderer::DrawUI(engine::World& world, engine::Camera* camera, const engine::Rect& sceneRect,
                        int width, int height) {
    Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    const engine::Insets& safe = world.input().safeInsets;
    float scale = engine::UISystem::ScaleFor(screen, safe);
    std::vector<Vertex2D> ui;

    // The labels and icons in the world lie under the interface, sized by their distance.
    if (camera) {
        float pixelsPerUnit = sceneRect.height * 0.5f / std::tan(camera->fieldOfView * 0.5f * PI / 180.0f);
        auto project = [&](Vector3 world) -> std::optional<Vector3> {
            Vector3 at = camera->WorldToScreenPoint(world);
            if (at.z <= camera->nearClipPlane) return std::nullopt;
            return Vector3(at.x + sceneRect.x, at.y + sceneRect.y, at.z);
        };
        for (auto* icon : world.drawables().all<engine::WorldImage>()) {
            const Region* picture = pictures_.Find(icon->sprite);
            if (!engine::DrawRegistry::Shown(*icon) || !picture) continue;
            auto at = project(icon->WorldPosition());
            if (!at) continue;
            float h = icon->worldHeight * pixelsPerUnit / at->z, w = h * picture->aspect;
            Quad2D(ui, {at->x - w / 2, at->y - h / 2, w, h}, icon->color, picture);
        }
        for (auto* label : world.drawables().all<engine::WorldText>()) {
            if (!engine::DrawRegistry::Shown(*label) || label->text.empty()) continue;
            auto at = project(label->WorldPosition());
            if (!at) continue;
            float size =
                label->worldHeight > 0 ? label->worldHeight * pixelsPerUnit / at->z : label->fontSize * scale;
            TextAt(ui, label->text, size, {at->x, at->y}, 0.5f, label->color, true);
        }
    }

    // Widgets in creation order, so a later one is drawn over an earlier one; text over its own rect.
    for (auto* rect : world.drawables().all<engine::UIRect>()) {
        engine::GameObject* object = &rect->gameObject();
        // An object is one widget, laid out by its first rect.
        if (!object->activeInHierarchy() || object->GetComponent<engine::UIRect>() != rect) continue;
        engine::Rect r = engine::UISystem::ScreenRect(*rect, screen, safe);
        // The game animates widgets by their transforms (a banner drops in, a label pulses): the
        // position moves the rect in reference units and the scale grows it about its pivot.
        Vector3 offset = object->transform().position();
        Vector3 grow = object->transform().lossyScale();
        if (grow.x == 0 || grow.y == 0) continue;
        Vector2 pivot(r.x + r.width * rect->pivot.x + offset.x * scale,
                      r.y + r.height * rect->pivot.y + offset.y * scale);
        r = {pivot.x - r.width * rect->pivot.x * grow.x, pivot.y - r.height * rect->pivot.y * grow.y,
             r.width * grow.x, r.height * grow.y};
        // Plates get round corners; backdrops stay square.
        float corner = rect->fullScreen ? 0.0f : std::min(r.width, r.height) * 0.18f;
        if (auto* panel = object->GetComponent<engine::Panel>(); panel && panel->enabled())
            RoundedRect2D(ui, r, corner, panel->color);
        if (auto* image = object->GetComponent<engine::Image>(); image && image->enabled()) {
            float fill = image->fillAmount();
            const Region* picture = pictures_.Find(image->sprite);
            engine::Rect area = picture ? Fit(r, picture->aspect) : r;
            if (image->fillMethod == engine::FillMethod::Horizontal) {
                if (picture) {
                    bool fromRight = image->fillOrigin == engine::Image::OriginRight;
                    float w = area.width * fill;
                    engine::Rect part{fromRight ? area.x + area.width - w : area.x, area.y, w, area.height};
                    Quad2D(ui, part, image->color, picture, fromRight ? 1 - fill : 0, fromRight ? 1 : fill);
                } else if (fill >= 1 && object->GetComponent<engine::Button>()) {
                    // A button: a raised plate with a darker edge below it.
                    engine::Rect lip{r.x, r.y - r.height * 0.07f, r.width, r.height};
                    RoundedRect2D(ui, lip, corner, Times(image->color, 0.7f));
                    RoundedRect2D(ui, r, corner, image->color);
                } else {
                    float w = r.width * fill;
                    bool fromRight = image->fillOrigin == engine::Image::OriginRight;
                    RoundedRect2D(ui, {fromRight ? r.x + r.width - w : r.x, r.y, w, r.height}, corner,
                                  image->color);
                }
            } else if (fill > 0) {
                // Angles counter-clockwise from the right; the origin names where the sweep starts.
                static constexpr float starts[] = {-PI / 2, 0, PI / 2, PI};
                float start = starts[std::clamp(image->fillOrigin, 0, 3)];
                float sweep = 2 * PI * fill * (image->fillClockwise ? -1.0f : 1.0f);
                RadialFill2D(ui, area, start, sweep, image->color, picture);
            }
        }
        if (auto* text = object->GetComponent<engine::Text>();
            text && text->enabled() && !text->text.empty()) {
            float alignment = text->alignment == engine::TextAlignment::Left    ? 0.0f
                              : text->alignment == engine::TextAlignment::Right ? 1.0f
                                                                                : 0.5f;
            Vector2 anchor(r.x + r.width * alignment, r.center().y);
            TextAt(ui, text->text, text->fontSize * scale * grow.y, anchor, alignment, text->color);
        }
        // The joystick: a ring where the finger came down and a knob under it.
        if (auto* stick = object->GetComponent<engine::JoystickWidget>();
            stick && stick->enabled() && stick->IsShown()) {
            const Region* base = pictures_.Find("Joystick/Base");
            const Region* knob = pictures_.Find("Joystick/Knob");
            Vector2 b = engine::UISystem::ToScreen(stick->basePosition(), screen, safe);
            Vector2 k = engine::UISystem::ToScreen(stick->knobPosition(), screen, safe);
            float outer = stick->knobRadius * 2.4f * scale, inner = stick->knobRadius * scale;
            Quad2D(ui, {b.x - outer / 2, b.y - outer / 2, outer, outer}, Color(1, 1, 1, 0.8f), base);
            Quad2D(ui, {k.x - inner / 2, k.y - inner / 2, inner, inner}, Color(1, 1, 1, 0.95f), knob);
        }
    }
    Flush2D(ui, width, height);
}
