#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "app/render/Font.h"
#include "app/render/InterfaceLayout.h"
#include "app/render/Pictures.h"
#include "engine/math/Color.h"

// Flat triangles in framebuffer pixels over the whole framebuffer: the sky's gradient behind the scene and
// the interface's shapes over it, plain, as font coverage or from the pictures. Needs a current context for
// its whole life.
class InterfacePass {
public:
    // Pixels, texture coordinates, colour, and what it samples (see ShapeFill).
    struct Vertex {
        float x, y, u, v, r, g, b, a;
        float source;
    };

    // Uploads the font's and the pictures' atlases.
    InterfacePass(const Font& font, const PictureAtlas& pictures);
    ~InterfacePass();
    InterfacePass(const InterfacePass&) = delete;
    InterfacePass& operator=(const InterfacePass&) = delete;

    // Into `out`, in place of what it held: light blue overhead, fading to the pale cyan of the fog at the
    // horizon.
    static void Sky(const engine::Color& sky, int width, int height, std::vector<Vertex>& out);
    // Into `out`, in place of what it held: triangles for the shapes, in their order.
    static void Triangles(const std::vector<InterfaceShape>& shapes, std::vector<Vertex>& out);

    void Draw(const std::vector<Vertex>& vertices, int width, int height) const;

private:
    GLuint program_ = 0;
    GLint screen_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint fontTexture_ = 0, pictureTexture_ = 0;
};
