#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/render/Font.h"
#include "app/render/Pictures.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

// What a shape's pixels show besides its colour; the values are the interface shader's.
enum class ShapeFill { Colour = 0, Glyph = 1, Picture = 2 };

// A rect by its corners, in one colour, or tinting a part of the font's or the pictures' atlas: (u0, v0) lies
// at its top left corner (x0, y1), as both atlases' rows run top down.
struct InterfaceQuad {
    float x0, y0, x1, y1;
    engine::Color colour;
    ShapeFill fill = ShapeFill::Colour;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// A plate with round corners of the given radius, in one colour.
struct InterfaceRoundedRect {
    engine::Rect rect;
    float radius;
    engine::Color colour;
};

// The part of a rect, or of a picture spread over it, that a sweep from the start angle covers: radians,
// counter-clockwise from the right.
struct InterfaceSweep {
    engine::Rect rect;
    float start, sweep;
    engine::Color colour;
    std::optional<PictureAtlas::Region> picture;
};

// In framebuffer pixels from the bottom left.
using InterfaceShape = std::variant<InterfaceQuad, InterfaceRoundedRect, InterfaceSweep>;

// Lays out a frame's interface as shapes, in drawing order, without GL: the labels and icons that stand in
// the world first (where the camera sees them, sized by their distance), then the widgets in creation order,
// a later one over an earlier one, each with its plate, picture or fill, text and joystick. The looks of the
// widgets (round corners, a button's lip, text shadows) are decided here.
class InterfaceLayout {
public:
    // Both are kept by reference.
    InterfaceLayout(const Font& font, const PictureAtlas& pictures);

    // A framebuffer of width x height pixels. With a camera, the scene is drawn in sceneRect with the given
    // vertical field of view (which may be wider than the camera's own, on a taller screen).
    // Into `shapes`, in place of what they held.
    void Build(engine::World& world, int width, int height, const engine::Camera* camera,
               const engine::Rect& sceneRect, float fieldOfView, std::vector<InterfaceShape>& shapes) const;

private:
    // Lines stacked downwards, the block centred on the anchor's height; alignment 0 left, 0.5 centre, 1
    // right.
    void Text(std::vector<InterfaceShape>& out, std::string_view text, float size, engine::Vector2 anchor,
              float alignment, const engine::Color& colour, bool outlined = false) const;
    // A rect, or a part of a picture (u0..u1 of its width) tinted by the colour.
    static InterfaceQuad Picture(const engine::Rect& r, const engine::Color& colour,
                                 const PictureAtlas::Region* picture, float u0 = 0, float u1 = 1);

    const Font& font_;
    const PictureAtlas& pictures_;
};
