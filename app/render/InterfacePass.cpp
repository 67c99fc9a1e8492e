/*
 * Turns interface shapes into one list of triangles and draws it with a single program. Sky and
 * Triangles only fill vertex vectors, with no GL call, while the constructor, Draw and the
 * destructor need the current context. Each vertex carries its colour and a number for what it
 * samples, so plain plates, glyphs and pictures can share one draw call and keep their painting
 * order. The overloads of Add split each kind of shape into triangles.
 */
#include "app/render/InterfacePass.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/render/GlProgram.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

using engine::Mathf::PI;

// Pixels of the framebuffer, a colour, and per vertex what it samples: nothing (0), the font atlas's
// coverage (1) or the picture atlas (2).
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
// All vertices of a triangle carry the same source number; comparing with 0.5 and 1.5 instead of
// testing for equality tolerates rounding in the interpolation. The font atlas has one channel,
// which scales only the alpha, while a picture is multiplied by the tint in all four.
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

using Vertex = InterfacePass::Vertex;

// Moves each channel the given part of the way to white: 0.6 with an amount of 0.25 becomes 0.7.
// Alpha is kept.
Color Lighter(const Color& c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

void Add(std::vector<Vertex>& out, const InterfaceQuad& q) {
    const Color& c = q.colour;
    // The numeric values of ShapeFill go straight to the shader, so the two must change together.
    float source = static_cast<float>(q.fill);
    // Two triangles that share the diagonal from the lower left to the upper right. The bottom
    // corners take v1 and the top ones v0, because atlas rows run downwards.
    for (auto [x, y, u, v] : {std::tuple{q.x0, q.y0, q.u0, q.v1},
                              {q.x1, q.y0, q.u1, q.v1},
                              {q.x1, q.y1, q.u1, q.v0},
                              {q.x0, q.y0, q.u0, q.v1},
                              {q.x1, q.y1, q.u1, q.v0},
                              {q.x0, q.y1, q.u0, q.v0}})
        out.push_back({x, y, u, v, c.r, c.g, c.b, c.a, source});
}

void Add(std::vector<Vertex>& out, const InterfaceRoundedRect& shape) {
    const Rect& r = shape.rect;
    const Color& c = shape.colour;
    // A radius over half the shorter side would make the corner circles cross; at exactly half,
    // the short ends become semicircles.
    float radius = std::clamp(shape.radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    // A curve under one pixel would not show, so two triangles replace the fan.
    if (radius < 1) {
        Add(out, InterfaceQuad{r.x, r.y, r.x + r.width, r.y + r.height, c});
        return;
    }
    // A fan from the centre over the outline: four quarter circles joined by the straight edges.
    constexpr int STEPS = 6;
    std::vector<Vector2> outline;
    // The centres of the corner circles, counter-clockwise from the upper right. The order must
    // match the angles below, where corner 0 covers 0 to 90 degrees.
    const Vector2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + radius, r.y + r.height - radius},
                                {r.x + radius, r.y + radius},
                                {r.x + r.width - radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= STEPS; ++i) {
            // Corner 1 at step 3 gives (1 + 0.5) * 90 = 135 degrees, the middle of the upper left
            // curve. Both ends of each quarter are included, so four corners of 7 points make 28
            // triangles.
            float a = (static_cast<float>(corner) + static_cast<float>(i) / STEPS) * PI / 2;
            outline.push_back(corners[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
        }
    Vector2 centre = r.center();
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        // The modulo joins the last point to the first and closes the outline.
        const Vector2& b = outline[(i + 1) % outline.size()];
        for (const Vector2& p : {centre, a, b}) out.push_back({p.x, p.y, 0, 0, c.r, c.g, c.b, c.a, 0});
    }
}

void Add(std::vector<Vertex>& out, const InterfaceSweep& shape) {
    // Rays from the centre to the rect's border, so that a full turn covers the whole picture.
    const Rect& r = shape.rect;
    const Color& c = shape.colour;
    const auto& picture = shape.picture;
    Vector2 centre = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto vertex = [&](float angle) {
        float dx = std::cos(angle), dy = std::sin(angle);
        // The ray stops at whichever border it meets first. In a 200 x 100 rect at 45 degrees the
        // sides are 141 away and the top 70.7, so the point lies 50 right of and 50 above the
        // centre. A direction almost parallel to a border gets a huge distance, which avoids
        // dividing by zero and leaves the choice to the other border.
        float reach = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                               std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        return Vector2(centre.x + dx * reach, centre.y + dy * reach);
    };
    auto push = [&](Vector2 p) {
        float u = 0, v = 0;
        if (picture) {
            // Texture coordinates follow from the point's place in the whole rect, so a partial
            // sweep uncovers the picture without distorting it. v is measured from the top edge.
            u = picture->u0 + (picture->u1 - picture->u0) * (p.x - r.x) / r.width;
            v = picture->v0 + (picture->v1 - picture->v0) * (r.y + r.height - p.y) / r.height;
        }
        out.push_back({p.x, p.y, u, v, c.r, c.g, c.b, c.a, picture ? 2.0f : 0.0f});
    };
    // A full turn takes 64 triangles and a quarter 16. Rounding up and the minimum of one keep a
    // very small sweep visible as a sliver.
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(shape.sweep) / (2 * PI) * 64)));
    for (int i = 0; i < steps; ++i) {
        float a0 = shape.start + shape.sweep * static_cast<float>(i) / static_cast<float>(steps);
        // The end of one step is computed just like the start of the next, so neighbouring
        // triangles share an exact edge and leave no gap.
        float a1 = shape.start + shape.sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        push(centre);
        push(vertex(a0));
        push(vertex(a1));
    }
}

}  // namespace

InterfacePass::InterfacePass(const Font& font, const PictureAtlas& pictures) {
    program_ = LinkProgram(FLAT_VERTEX, FLAT_FRAGMENT, "UI");
    screen_ = UniformAt(program_, "screen");
    // glUniform1i writes to the program in use. The samplers' texture units are part of the
    // program's state, so setting them once is enough: 0 for the font, 1 for the pictures.
    glUseProgram(program_);
    glUniform1i(UniformAt(program_, "font"), 0);
    glUniform1i(UniformAt(program_, "pictures"), 1);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // Must follow the shader's locations and the order in which Add writes its values: position,
    // texture coordinates, colour, source.
    LayoutFloats(vao_, vbo_, {2, 2, 4, 1});
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The font atlas has one byte per pixel and its rows follow each other without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::ATLAS_SIZE, Font::ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    // This texture has no mipmaps, and GL's default minifying filter expects them; without this
    // line the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &pictureTexture_);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictures.size(), pictures.size(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pictures.pixels().data());
    // Pictures may be drawn much smaller than they are stored, such as distant icons; the mipmaps
    // keep them from flickering.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

InterfacePass::~InterfacePass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &pictureTexture_);
    glDeleteProgram(program_);
}

void InterfacePass::Sky(const Color& sky, int width, int height, std::vector<Vertex>& out) {
    // The top is a deeper shade of the sky colour. Blue is raised slightly, so it needs the limit
    // of 1.
    Color top(sky.r * 0.62f, sky.g * 0.84f, std::min(1.0f, sky.b * 1.02f), 1);
    Color bottom = Lighter(sky, 0.25f);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    out.assign({
        {0, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1, 0},
        {w, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1, 0},
        {w, h, 0, 0, top.r, top.g, top.b, 1, 0},
        {0, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1, 0},
        {w, h, 0, 0, top.r, top.g, top.b, 1, 0},
        {0, h, 0, 0, top.r, top.g, top.b, 1, 0},
    });
}

// The variant's type selects the overload of Add. The order of the shapes is kept, which is what
// puts later ones on top.
void InterfacePass::Triangles(const std::vector<InterfaceShape>& shapes, std::vector<Vertex>& out) {
    out.clear();
    for (const InterfaceShape& shape : shapes) std::visit([&](const auto& s) { Add(out, s); }, shape);
}

void InterfacePass::Draw(const std::vector<Vertex>& vertices, int width, int height) const {
    // A frame without any interface reaches this with an empty list and then changes no GL state.
    if (vertices.empty()) return;
    glUseProgram(program_);
    glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Colour blends by the source's alpha, but alpha itself is added in full. Half transparent
    // over opaque gives 0.5 + 1 * 0.5 = 1, so an opaque framebuffer stays opaque; with the
    // colour's factors it would fall to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Gives the buffer a new store on each call, so the sky and the interface can use the same
    // buffer within one frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    // The scene is drawn between two calls of Draw, so blending must not stay on.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
