#include "app/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldText.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float PI = 3.14159265f;

// Lit, vertex-coloured surfaces fading into the sky with distance. Meshes without normals take the
// face normal from the screen-space derivatives; lines are drawn unlit.
constexpr const char* SCENE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColour;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(model) * normal;
    vertexColour = colour;
    gl_Position = viewProjection * world;
}
)";
constexpr const char* SCENE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 vertexColour;
uniform vec4 tint;
uniform vec3 eye;
uniform vec3 lightDirection;
uniform vec3 fogColour;
uniform vec2 fogRange;
uniform float lit;
out vec4 fragColour;
void main() {
    vec3 n = worldNormal;
    if (dot(n, n) < 1e-6) n = cross(dFdx(worldPosition), dFdy(worldPosition));
    n = normalize(n);
    if (dot(n, eye - worldPosition) < 0.0) n = -n;
    float diffuse = max(dot(n, -lightDirection), 0.0);
    vec4 base = tint * vertexColour;
    vec3 shaded = mix(base.rgb, base.rgb * (0.55 + 0.6 * diffuse), lit);
    float fog = clamp((distance(eye, worldPosition) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    fragColour = vec4(mix(shaded, fogColour, fog), base.a);
}
)";
// The sky and the UI: pixels of the framebuffer, a colour, and the font atlas's coverage when textured.
constexpr const char* FLAT_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 screen;
out vec2 texCoord;
out vec4 vertexColour;
void main() {
    texCoord = uv;
    vertexColour = colour;
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* FLAT_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 texCoord;
in vec4 vertexColour;
uniform sampler2D atlas;
uniform float textured;
out vec4 fragColour;
void main() {
    float coverage = mix(1.0, texture(atlas, texCoord).r, textured);
    fragColour = vec4(vertexColour.rgb, vertexColour.a * coverage);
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

// Pictures are not loaded yet: a named sprite shows as a plate of a steady mid-tone hue of its own, so
// white captions on it stay readable and different sprites look different.
Color SpriteTint(const std::string& sprite) {
    if (sprite.empty()) return Color::white();
    float hue = static_cast<float>(std::hash<std::string>{}(sprite) % 360) / 60.0f;
    auto channel = [&](float offset) {
        float k = std::fmod(offset + hue, 6.0f);
        return 0.75f - 0.45f * std::max(0.0f, std::min({k, 4 - k, 1.0f}));
    };
    return {channel(5), channel(3), channel(1), 1};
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
    Layout(vao2D_, vbo2D_, {2, 2, 4});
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
    glDeleteTextures(1, &fontTexture_);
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

void GlRenderer::Draw(engine::World& world, int width, int height) {
    int x, y, w, h;
    Letterbox(width, height, x, y, w, h);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    auto* cameraObject = world.FindWithTag("MainCamera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) camera = world.FindFirstActive<engine::Camera>();
    Color sky = camera ? camera->backgroundColor : Color(0.62f, 0.86f, 0.96f, 1);

    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    DrawSky(sky, width, height);
    if (camera) {
        camera->SetScreenSize(w, h);
        glViewport(x, y, w, h);
        DrawScene(world, *camera, sky);
        glViewport(0, 0, width, height);
    }
    DrawUI(world, width, height);
    glDisable(GL_SCISSOR_TEST);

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
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        Layout(gpu.vao, gpu.vbo, {3, 3, 4});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    gpu.source = mesh;
    gpu.version = mesh->version();
    const auto& positions = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& colours = mesh->colors32();
    std::vector<float> data;
    data.reserve(positions.size() * 10);
    for (size_t i = 0; i < positions.size(); ++i) {
        Vector3 n = i < normals.size() ? normals[i] : Vector3();
        engine::Color32 c = i < colours.size() ? colours[i] : engine::Color32(255, 255, 255, 255);
        data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, c.r / 255.0f,
                                 c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    }
    std::vector<uint32_t> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& triangles = mesh->GetTriangles(s);
        gpu.subMeshes.emplace_back(static_cast<GLsizei>(indices.size()),
                                   static_cast<GLsizei>(triangles.size()));
        indices.insert(indices.end(), triangles.begin(), triangles.end());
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
    glDisable(GL_CULL_FACE);

    struct Item {
        GpuMesh* mesh;
        size_t subMesh;
        engine::Matrix4x4 model;
        Color colour;
    };
    std::vector<Item> transparent;
    GLint model = At(sceneProgram_, "model"), tint = At(sceneProgram_, "tint");
    for (auto* renderer : world.FindAll<engine::MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        std::shared_ptr<engine::Mesh> mesh;
        if (auto* body = dynamic_cast<engine::BodyRenderer*>(renderer))
            mesh = body->sharedMesh;
        else if (auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>())
            mesh = filter->mesh;
        if (!mesh || mesh->vertices().empty()) continue;
        GpuMesh& gpu = Upload(mesh);
        engine::Matrix4x4 matrix = renderer->transform().localToWorldMatrix();
        for (size_t s = 0; s < gpu.subMeshes.size(); ++s) {
            if (gpu.subMeshes[s].second == 0) continue;
            // Sub-meshes past the material list take the last material, as a missing one would be pink.
            const auto& materials = renderer->sharedMaterials;
            const engine::Material* material =
                materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)].get();
            Color colour = material ? material->color : Color::white();
            if (material && material->transparent) {
                transparent.push_back({&gpu, s, matrix, colour});
                continue;
            }
            glUniformMatrix4fv(model, 1, GL_FALSE, matrix.m);
            glUniform4f(tint, colour.r, colour.g, colour.b, colour.a);
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.subMeshes[s].second, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<intptr_t>(gpu.subMeshes[s].first * 4)));
        }
    }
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
    for (const Item& item : transparent) {
        glUniformMatrix4fv(model, 1, GL_FALSE, item.model.m);
        glUniform4f(tint, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->subMeshes[item.subMesh].second, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(
                           static_cast<intptr_t>(item.mesh->subMeshes[item.subMesh].first * 4)));
    }
    DrawLines(world, viewProjection, eye);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void GlRenderer::DrawLines(engine::World& world, const engine::Matrix4x4& viewProjection, Vector3 eye) {
    std::vector<LineVertex> vertices;
    for (auto* line : world.FindAll<engine::LineRenderer>()) {
        if (!line->enabled() || line->positionCount() < 2) continue;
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
    engine::Matrix4x4 identity = engine::Matrix4x4::Identity();
    glUniformMatrix4fv(At(sceneProgram_, "model"), 1, GL_FALSE, identity.m);
    glUniformMatrix4fv(At(sceneProgram_, "viewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform4f(At(sceneProgram_, "tint"), 1, 1, 1, 1);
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
        {0, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1}, {w, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1},
        {w, h, 0, 0, top.r, top.g, top.b, 1},          {0, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1},
        {w, h, 0, 0, top.r, top.g, top.b, 1},          {0, h, 0, 0, top.r, top.g, top.b, 1},
    };
    Flush2D(v, false, width, height);
}

void GlRenderer::Rect2D(std::vector<Vertex2D>& out, float x0, float y0, float x1, float y1, const Color& c) {
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
        out.push_back({x, y, 0, 0, c.r, c.g, c.b, c.a});
}

void GlRenderer::Pie(std::vector<Vertex2D>& out, Vector2 centre, float radius, float start, float sweep,
                     const Color& c) {
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (2 * PI) * 64)));
    for (int i = 0; i < steps; ++i) {
        float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        out.push_back({centre.x, centre.y, 0, 0, c.r, c.g, c.b, c.a});
        out.push_back(
            {centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0), 0, 0, c.r, c.g, c.b, c.a});
        out.push_back(
            {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1), 0, 0, c.r, c.g, c.b, c.a});
    }
}

void GlRenderer::TextAt(std::vector<Vertex2D>& out, const std::string& text, float size, Vector2 anchor,
                        float alignment, const Color& c) {
    // Lines stacked downwards, the block centred on the anchor's height; alignment 0 left, 0.5 centre, 1
    // right.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    float scale = size / Font::BakedPixels;
    float lineHeight = size * 1.15f;
    float baseline = anchor.y + lineHeight * static_cast<float>(lines.size()) * 0.5f - size * 0.8f;
    for (const std::string& line : lines) {
        float x = 0;
        float left = anchor.x - font_.Width(line) * scale * alignment;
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
                out.push_back({px, py, u, v, c.r, c.g, c.b, c.a});
        }
        baseline -= lineHeight;
    }
}

void GlRenderer::Flush2D(std::vector<Vertex2D>& vertices, bool textured, int width, int height) {
    if (vertices.empty()) return;
    glUseProgram(flatProgram_);
    glUniform2f(At(flatProgram_, "screen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1f(At(flatProgram_, "textured"), textured ? 1.0f : 0.0f);
    glUniform1i(At(flatProgram_, "atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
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

void GlRenderer::DrawUI(engine::World& world, int width, int height) {
    Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    float scale = engine::UISystem::ScaleFor(screen);
    int vx, vy, vw, vh;
    Letterbox(width, height, vx, vy, vw, vh);

    // The labels in the world lie under the interface.
    std::vector<Vertex2D> shapes, glyphs;
    for (auto* label : world.FindAll<engine::WorldText>()) {
        if (!label->enabled() || label->text.empty()) continue;
        std::optional<Vector3> at = label->ScreenPosition();
        if (!at) continue;
        Vector2 pixel(at->x + static_cast<float>(vx), at->y + static_cast<float>(vy));
        TextAt(glyphs, label->text,
               label->fontSize * static_cast<float>(vh) / engine::UIRect::ReferenceHeight, pixel, 0.5f,
               label->color);
    }
    Flush2D(glyphs, true, width, height);

    // Widgets in creation order, so a later one is drawn over an earlier one; text over its own rect.
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        auto* rect = object->GetComponent<engine::UIRect>();
        if (!rect) continue;
        engine::Rect r = engine::UISystem::ScreenRect(*rect, screen);
        // The game animates widgets by their transforms (a banner drops in, a label pulses): the
        // position moves the rect in reference units and the scale grows it about its pivot.
        Vector3 offset = object->transform().position();
        Vector3 grow = object->transform().lossyScale();
        if (grow.x == 0 || grow.y == 0) continue;
        Vector2 pivot(r.x + r.width * rect->pivot.x + offset.x * scale,
                      r.y + r.height * rect->pivot.y + offset.y * scale);
        r = {pivot.x - r.width * rect->pivot.x * grow.x, pivot.y - r.height * rect->pivot.y * grow.y,
             r.width * grow.x, r.height * grow.y};
        if (auto* panel = object->GetComponent<engine::Panel>(); panel && panel->enabled())
            Rect2D(shapes, r.x, r.y, r.x + r.width, r.y + r.height, panel->color);
        if (auto* image = object->GetComponent<engine::Image>(); image && image->enabled()) {
            float fill = image->fillAmount();
            Color tint = SpriteTint(image->sprite);
            Color colour(image->color.r * tint.r, image->color.g * tint.g, image->color.b * tint.b,
                         image->color.a);
            if (image->fillMethod == engine::FillMethod::Horizontal) {
                float w = r.width * fill;
                if (image->fillOrigin == engine::Image::OriginRight)
                    Rect2D(shapes, r.x + r.width - w, r.y, r.x + r.width, r.y + r.height, colour);
                else
                    Rect2D(shapes, r.x, r.y, r.x + w, r.y + r.height, colour);
            } else if (fill > 0) {
                // Angles counter-clockwise from the right; the origin names where the sweep starts.
                static constexpr float starts[] = {-PI / 2, 0, PI / 2, PI};
                float start = starts[std::clamp(image->fillOrigin, 0, 3)];
                float sweep = 2 * PI * fill * (image->fillClockwise ? -1.0f : 1.0f);
                Pie(shapes, r.center(), std::min(r.width, r.height) * 0.5f, start, sweep, colour);
            }
        }
        if (auto* text = object->GetComponent<engine::Text>();
            text && text->enabled() && !text->text.empty()) {
            float alignment = text->alignment == engine::TextAlignment::Left    ? 0.0f
                              : text->alignment == engine::TextAlignment::Right ? 1.0f
                                                                                : 0.5f;
            Vector2 anchor(r.x + r.width * alignment, r.center().y);
            Flush2D(shapes, false, width, height);
            TextAt(glyphs, text->text, text->fontSize * scale * grow.y, anchor, alignment, text->color);
            Flush2D(glyphs, true, width, height);
        }
    }
    Flush2D(shapes, false, width, height);
}
