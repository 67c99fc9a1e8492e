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

    // Light blue overhead, fading to the pale cyan of the fog at the horizon.
    static std::vector<Vertex> Sky(const engine::Color& sky, int width, int height);
    // Triangles for the shapes, in their order.
    static std::vector<Vertex> Triangles(const std::vector<InterfaceShape>& shapes);

    void Draw(const std::vector<Vertex>& vertices, int width, int height) const;

private:
    GLuint program_ = 0;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint fontTexture_ = 0, pictureTexture_ = 0;
};
