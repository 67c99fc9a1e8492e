/*
 * Turns the world's labels, icons and widgets into a flat list of coloured, textured and swept
 * shapes. Build first projects what stands in the world through the camera, then walks the UI
 * rects, and appends shapes in the order they must be painted, since the list carries no depth.
 * Picture and Text are its helpers for atlas quads and for lines of glyphs. Sizes given in
 * reference units are multiplied by one screen scale, while sizes in the world are divided by
 * their distance.
 */
#include "app/render/InterfaceLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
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
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using Region = PictureAtlas::Region;

namespace {

using engine::Mathf::PI;

// The largest rect of the given aspect (width / height) centred in r.
Rect Fit(const Rect& r, float aspect) {
    // An aspect or height of zero or less would break the divisions below or turn the result
    // inside out, so the rect is returned as it is.
    if (aspect <= 0 || r.height <= 0) return r;
    // The width is limited by the rect's own width or by what its height allows. A 200 x 100 rect
    // with aspect 1 gives 100 x 100, moved 50 to the right.
    float w = std::min(r.width, r.height * aspect), h = w / aspect;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

// Alpha is left out of the scaling, so a darker colour stays as opaque as the first.
Color Times(const Color& a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a};
}

}  // namespace

InterfaceLayout::InterfaceLayout(const Font& font, const PictureAtlas& pictures)
    : font_(font), pictures_(pictures) {}

// u0 and u1 are fractions of the picture's own width, mapped here into its region of the atlas.
// Without a picture the quad keeps the plain colour fill, so a failed lookup still shows a rect.
InterfaceQuad InterfaceLayout::Picture(const Rect& r, const Color& colour, const Region* picture, float u0,
                                       float u1) {
    InterfaceQuad quad{r.x, r.y, r.x + r.width, r.y + r.height, colour};
    if (picture) {
        quad.fill = ShapeFill::Picture;
        quad.u0 = picture->u0 + (picture->u1 - picture->u0) * u0;
        quad.u1 = picture->u0 + (picture->u1 - picture->u0) * u1;
        quad.v0 = picture->v0;
        quad.v1 = picture->v1;
    }
    return quad;
}

void InterfaceLayout::Text(std::vector<InterfaceShape>& out, std::string_view text, float size,
                           Vector2 anchor, float alignment, const Color& c, bool outlined) const {
    // Lines as std::getline splits them: at each '\n', without an empty line after a last one.
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // "A\nB" has one break and makes two lines; "A\n" makes one.
    if (!text.empty() && text.back() != '\n') ++lines;
    float scale = size / Font::BAKED_PIXELS;
    float lineHeight = size * 1.15f;
    float drop = std::max(1.0f, size * 0.05f);
    // A soft shadow under the glyphs keeps them readable on the sky and on the road; an outlined text (the
    // signs in the world, small and far) gets a dark rim all round instead.
    struct Pass {
        float dx, dy;
        Color colour;
    };
    // Room for the eight rim copies and the text itself.
    std::array<Pass, 9> passes;
    size_t passCount = 0;
    if (outlined) {
        // The rim grows with the text but never drops under one pixel, or it would fade out on
        // small signs.
        float rim = std::max(1.0f, size * 0.06f);
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * PI / 4;
            passes[passCount++] = {rim * std::cos(a), rim * std::sin(a),
                                   Color(0.05f, 0.08f, 0.2f, c.a * 0.8f)};
        }
    } else {
        passes[passCount++] = {drop, -drop, Color(0, 0, 0, c.a * 0.35f)};
    }
    // The text in its own colour goes last, so that it covers its shadow or rim.
    passes[passCount++] = {0.0f, 0.0f, c};
    // Each pass lays out the whole text before the next begins; pass by pass for single glyphs,
    // the shadow of one letter would fall on its neighbour.
    for (size_t p = 0; p < passCount; ++p) {
        const auto& [dx, dy, colour] = passes[p];
        // Starts at the top of the centred block and goes down 0.8 of the size to the first
        // baseline. Two lines of size 40 have a line height of 46: the top is 46 above the anchor,
        // the first baseline 14 above it and the second 32 below it.
        float baseline = anchor.y + lineHeight * static_cast<float>(lines) * 0.5f - size * 0.8f + dy;
        size_t start = 0;
        for (size_t i = 0; i < lines; ++i) {
            // find returns npos on a last line without a break; min turns that into the end of the
            // text.
            size_t end = std::min(text.find('\n', start), text.size());
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            float x = 0;
            float left = anchor.x - font_.Width(line) * scale * alignment + dx;
            Font::Quad q;
            for (char ch : line) {
                if (!font_.Glyph(ch, x, q)) continue;
                // Glyph quads have y pointing down from the baseline and the framebuffer has it
                // pointing up, so y1 becomes the lower edge and y0 the upper one.
                out.push_back(InterfaceQuad{left + q.x0 * scale, baseline - q.y1 * scale, left + q.x1 * scale,
                                            baseline - q.y0 * scale, colour, ShapeFill::Glyph, q.u0, q.v0,
                                            q.u1, q.v1});
            }
            baseline -= lineHeight;
        }
    }
}

void InterfaceLayout::Build(engine::World& world, int width, int height, const engine::Camera* camera,
                            const Rect& sceneRect, float fieldOfView,
                            std::vector<InterfaceShape>& shapes) const {
    Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    const engine::Insets& safe = world.input().safeInsets;
    float scale = engine::UISystem::ScaleFor(screen, safe);
    const engine::DrawRegistry& drawn = world.drawables();
    shapes.clear();

    // The labels and icons in the world lie under the interface, sized by their distance.
    if (camera) {
        // The pixels that one world unit covers at distance 1. A scene 1920 high with a field of
        // view of 60 degrees gives 960 / 0.577, about 1663, so an icon one unit high at distance
        // 10 is about 166 pixels high.
        float pixelsPerUnit = sceneRect.height * 0.5f / std::tan(fieldOfView * 0.5f * PI / 180.0f);
        auto project = [&](Vector3 world) -> std::optional<Vector3> {
            Vector3 at = camera->WorldToScreenPoint(world, fieldOfView);
            // Points at or before the near plane are dropped; with a positive near plane this also
            // keeps the divisions by at.z below from meeting zero or a negative distance.
            if (at.z <= camera->nearClipPlane) return std::nullopt;
            // The projected point is moved by the scene rect's corner, which is not zero when bars
            // lie beside the game.
            return Vector3(at.x + sceneRect.x, at.y + sceneRect.y, at.z);
        };
        for (auto* icon : drawn.shown<engine::WorldImage>()) {
            const Region* picture = pictures_.Find(icon->sprite);
            if (!picture) continue;
            auto at = project(icon->WorldPosition());
            if (!at) continue;
            float h = icon->worldHeight * pixelsPerUnit / at->z, w = h * picture->aspect;
            shapes.push_back(Picture({at->x - w / 2, at->y - h / 2, w, h}, icon->color, picture));
        }
        for (auto* label : drawn.shown<engine::WorldText>()) {
            if (label->text.empty()) continue;
            auto at = project(label->WorldPosition());
            if (!at) continue;
            // A label with a world height shrinks with distance; one without keeps its font size
            // in reference units, however far away it is.
            float size =
                label->worldHeight > 0 ? label->worldHeight * pixelsPerUnit / at->z : label->fontSize * scale;
            Text(shapes, label->text, size, {at->x, at->y}, 0.5f, label->color, true);
        }
    }

    for (auto* rect : drawn.all<engine::UIRect>()) {
        const engine::GameObject& object = rect->gameObject();
        // An object is one widget, laid out by its first rect.
        if (!object.activeInHierarchy() || object.GetComponent<engine::UIRect>() != rect) continue;
        Rect r = engine::UISystem::ScreenRect(*rect, screen, safe);
        // The game animates widgets by their transforms (a banner drops in, a label pulses): the
        // position moves the rect in reference units and the scale grows it about its pivot.
        Vector3 offset = object.transform().position();
        Vector3 grow = object.transform().lossyScale();
        // A widget scaled to nothing on either axis has no area, so none of its parts are laid
        // out.
        if (grow.x == 0 || grow.y == 0) continue;
        Vector2 pivot(r.x + r.width * rect->pivot.x + offset.x * scale,
                      r.y + r.height * rect->pivot.y + offset.y * scale);
        // Growing about the pivot keeps that point still. A rect from 0 to 200 with pivot 0.5 and
        // scale 1.5 has its pivot at 100 and becomes 300 wide, starting at -50.
        r = {pivot.x - r.width * rect->pivot.x * grow.x, pivot.y - r.height * rect->pivot.y * grow.y,
             r.width * grow.x, r.height * grow.y};
        // Plates get round corners; backdrops stay square.
        float corner = rect->fullScreen ? 0.0f : std::min(r.width, r.height) * 0.18f;
        // The panel goes in first, so the image, the text and the joystick of the same object lie
        // over it.
        if (auto* panel = object.GetComponent<engine::Panel>(); panel && panel->enabled())
            shapes.push_back(InterfaceRoundedRect{r, corner, panel->color});
        if (auto* image = object.GetComponent<engine::Image>(); image && image->enabled()) {
            float fill = image->fillAmount();
            const Region* picture = pictures_.Find(image->sprite);
            Rect area = picture ? Fit(r, picture->aspect) : r;
            if (image->fillMethod == engine::FillMethod::Horizontal) {
                if (picture) {
                    bool fromRight = image->fillOrigin == engine::Image::ORIGIN_RIGHT;
                    float w = area.width * fill;
                    // The picture is cut, not squeezed: the quad and its u range shrink together.
                    // A 200 wide area filled to 0.25 from the right gives a 50 wide quad at +150
                    // that shows u from 0.75 to 1.
                    Rect part{fromRight ? area.x + area.width - w : area.x, area.y, w, area.height};
                    shapes.push_back(
                        Picture(part, image->color, picture, fromRight ? 1 - fill : 0, fromRight ? 1 : fill));
                } else if (fill >= 1 && object.GetComponent<engine::Button>()) {
                    // A button: a raised plate with a darker edge below it.
                    Rect lip{r.x, r.y - r.height * 0.07f, r.width, r.height};
                    // The lip is the same plate moved down by 7% of the height. It must be added
                    // before the plate, which then hides all of it but the bottom strip.
                    shapes.push_back(InterfaceRoundedRect{lip, corner, Times(image->color, 0.7f)});
                    shapes.push_back(InterfaceRoundedRect{r, corner, image->color});
                } else {
                    // Without a picture, and for a button that is not full, the fill is a plain
                    // bar whose width follows the amount.
                    float w = r.width * fill;
                    bool fromRight = image->fillOrigin == engine::Image::ORIGIN_RIGHT;
                    shapes.push_back(InterfaceRoundedRect{
                        {fromRight ? r.x + r.width - w : r.x, r.y, w, r.height}, corner, image->color});
                }
            } else if (fill > 0) {
                // Angles counter-clockwise from the right; the origin names where the sweep starts.
                static constexpr float starts[] = {-PI / 2, 0, PI / 2, PI};
                // The clamp keeps an origin outside 0 to 3 from reading past the table.
                float start = starts[std::clamp(image->fillOrigin, 0, 3)];
                // A clockwise fill is a negative sweep. A fill of 0.25 from origin 2 starts at the
                // top, PI / 2, and runs by -PI / 2 to the right, covering the upper right quarter.
                float sweep = 2 * PI * fill * (image->fillClockwise ? -1.0f : 1.0f);
                shapes.push_back(InterfaceSweep{area, start, sweep, image->color,
                                                picture ? std::optional(*picture) : std::nullopt});
            }
        }
        if (auto* text = object.GetComponent<engine::Text>();
            text && text->enabled() && !text->text.empty()) {
            // The same number places the anchor within the rect and shifts the line against the
            // anchor, so the text meets the matching edge or the middle.
            float alignment = text->alignment == engine::TextAlignment::Left    ? 0.0f
                              : text->alignment == engine::TextAlignment::Right ? 1.0f
                                                                                : 0.5f;
            Vector2 anchor(r.x + r.width * alignment, r.center().y);
            // Glyphs have one size for both axes, so only the vertical scale of the widget reaches
            // the text.
            Text(shapes, text->text, text->fontSize * scale * grow.y, anchor, alignment, text->color);
        }
        // The joystick: a ring where the finger came down and a knob under it.
        if (auto* stick = object.GetComponent<engine::JoystickWidget>();
            stick && stick->enabled() && stick->IsShown()) {
            Vector2 b = engine::UISystem::ToScreen(stick->basePosition(), screen, safe);
            Vector2 k = engine::UISystem::ToScreen(stick->knobPosition(), screen, safe);
            // Both are full widths in pixels. With a knobRadius of 50 and a scale of 2 the knob is
            // 100 across and the ring 240.
            float outer = stick->knobRadius * 2.4f * scale, inner = stick->knobRadius * scale;
            shapes.push_back(Picture({b.x - outer / 2, b.y - outer / 2, outer, outer}, Color(1, 1, 1, 0.8f),
                                     pictures_.Find("Joystick/Base")));
            // Added after the ring, so the knob is painted over it.
            shapes.push_back(Picture({k.x - inner / 2, k.y - inner / 2, inner, inner}, Color(1, 1, 1, 0.95f),
                                     pictures_.Find("Joystick/Knob")));
        }
    }
}
