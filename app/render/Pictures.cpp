/*
 * Paints the interface's pictures and the app icon from code, with no image files. Shape functions
 * return a distance function with a bounding box, and operators combine them; a painter fills such
 * shapes back to front onto a Canvas, which holds premultiplied floats until Finish writes them
 * out as 8-bit straight alpha. A Canvas therefore goes through Reset, painting and Finish, in that
 * order. One table ties names to painters, and the name list, the single bitmaps and the atlas
 * read it, so they agree; the app icon is painted outside it.
 */
#include "app/render/Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

namespace {

// ---- A small signed-distance toolkit ------------------------------------------------------------------
// Picture units: the longer side spans -1..1, y grows upwards, the origin is the picture's centre.

struct V {
    float x, y;
};
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y};
}
V operator*(V a, float s) {
    return {a.x * s, a.y * s};
}
float Dot(V a, V b) {
    return a.x * b.x + a.y * b.y;
}
float Length(V a) {
    return std::sqrt(Dot(a, a));
}
// Counter-clockwise, as y grows upwards: {1, 0} turned by 90 degrees becomes {0, 1}.
V Rotate(V p, float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180, c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Its signed distance (negative inside) and a box that holds it, so painting visits only that box.
struct Shape {
    std::function<float(V)> distance;
    // The box may be larger than the shape, which costs time, but not smaller: Fill skips what
    // lies beyond it and its soft edge.
    float x0, y0, x1, y1;
};

Shape Circle(V c, float r) {
    return {[=](V p) { return Length(p - c) - r; }, c.x - r, c.y - r, c.x + r, c.y + r};
}

Shape RoundBox(V c, V half, float r) {
    return {[=](V p) {
                // `half` includes the rounding. Symmetry folds the point into one quadrant, where
                // q is measured from the centre of the corner's arc. With half {0.5, 0.5} and r
                // 0.1, a point 0.7 to the right of the centre has q = {0.3, -0.4}, so its distance
                // is 0.3 + 0 - 0.1 = 0.2.
                V q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
                return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) +
                       std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

Shape Capsule(V a, V b, float r) {
    return {[=](V p) {
                V pa = p - a, ba = b - a;
                // How far along the segment the nearest point lies, clamped to its ends, which
                // makes the round caps. The ends must differ, since the squared length divides
                // here.
                float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
                return Length(pa - ba * h) - r;
            },
            std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

// Any simple polygon, convex or not.
Shape Polygon(std::vector<V> v) {
    // Needs at least one point, which starts the box. Neighbouring points, the last and first
    // included, must differ, because an edge's squared length divides below.
    Shape s{nullptr, v[0].x, v[0].y, v[0].x, v[0].y};
    for (V p : v) {
        s.x0 = std::min(s.x0, p.x), s.y0 = std::min(s.y0, p.y);
        s.x1 = std::max(s.x1, p.x), s.y1 = std::max(s.y1, p.y);
    }
    // The points move into the function here, so the box has to be complete before this line.
    s.distance = [v = std::move(v)](V p) {
        // Squared until the return, which saves a root per edge. The sign starts as outside and
        // flips at each crossing.
        float d = Dot(p - v[0], p - v[0]), sign = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            V e = v[j] - v[i], w = p - v[i];
            V b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            // Crossings of a ray to the right tell inside from outside.
            bool above = p.y >= v[i].y;
            // One end counts at the ray's height and the other strictly above it, so a ray through
            // a corner does not count the same crossing twice. For the edge from {1, 0} to {1, 1},
            // the point {0, 0.5} flips the sign and {2, 0.5} does not.
            bool below = v[j].y > p.y;
            bool left = e.x * w.y > e.y * w.x;
            if ((above && below && left) || (!above && !below && !left)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
    return s;
}

// Close to the true distance near the curve, which is all the edges need.
Shape Ellipse(V c, V r) {
    return {
        [=](V p) {
            V q = p - c;
            // k0 is 1 on the curve and below 1 inside; k1 turns that ratio into a length. With
            // equal radii the result is exact: radius 0.5 at 0.25 from the centre gives 0.5 * (0.5
            // - 1) / 1 = -0.25. At the centre k1 is 0, and the smaller radius is the answer.
            float k0 = Length({q.x / r.x, q.y / r.y}), k1 = Length({q.x / (r.x * r.x), q.y / (r.y * r.y)});
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
        },
        c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y};
}

// The half plane above (or below) the height y.
Shape Above(float y) {
    // The box ends at 2, past the canvas, whose coordinates stay within -1..1. Meant for cutting
    // other shapes with &.
    return {[=](V p) { return y - p.y; }, -2, y, 2, 2};
}
Shape Below(float y) {
    return {[=](V p) { return p.y - y; }, -2, -2, 2, y};
}

// The nearer of the two wins, and the box grows to hold both.
Shape operator|(Shape a, Shape b) {
    float x0 = std::min(a.x0, b.x0), y0 = std::min(a.y0, b.y0), x1 = std::max(a.x1, b.x1),
          y1 = std::max(a.y1, b.y1);
    return {[a = std::move(a.distance), b = std::move(b.distance)](V p) { return std::min(a(p), b(p)); }, x0,
            y0, x1, y1};
}
// Inside means inside both, so the larger distance decides and the box is the overlap. Past a
// corner made by the cut this distance is shorter than the true one, so a later Grow keeps that
// corner sharp instead of rounding it.
Shape operator&(Shape a, Shape b) {
    float x0 = std::max(a.x0, b.x0), y0 = std::max(a.y0, b.y0), x1 = std::min(a.x1, b.x1),
          y1 = std::min(a.y1, b.y1);
    return {[a = std::move(a.distance), b = std::move(b.distance)](V p) { return std::max(a(p), b(p)); }, x0,
            y0, x1, y1};
}
// What is left of a outside b: negating b's distance swaps its inside and outside. Cutting cannot
// extend a, so its box stays.
Shape operator-(Shape a, Shape b) {
    float x0 = a.x0, y0 = a.y0, x1 = a.x1, y1 = a.y1;
    return {[a = std::move(a.distance), b = std::move(b.distance)](V p) { return std::max(a(p), -b(p)); }, x0,
            y0, x1, y1};
}

// Grown by w on every side (shrunk for a negative w): outlines and rounded corners.
Shape Grow(Shape s, float w) {
    // Shrinking keeps the old box, which still holds the smaller shape.
    float g = std::max(w, 0.0f);
    return {[d = std::move(s.distance), w](V p) { return d(p) - w; }, s.x0 - g, s.y0 - g, s.x1 + g, s.y1 + g};
}
// The band of width w centred on the shape's edge.
Shape Ring(Shape s, float w) {
    // Half the width falls on either side of the edge: a circle of radius 0.78 with w 0.07 gives a
    // band from 0.745 to 0.815.
    return {[d = std::move(s.distance), w](V p) { return std::abs(d(p)) - w / 2; }, s.x0 - w / 2,
            s.y0 - w / 2, s.x1 + w / 2, s.y1 + w / 2};
}
Shape Shift(Shape s, V by) {
    // The shape moves by `by` because the point is looked up moved back by it.
    return {[d = std::move(s.distance), by](V p) { return d(p - by); }, s.x0 + by.x, s.y0 + by.y, s.x1 + by.x,
            s.y1 + by.y};
}
// Reflected across the vertical axis.
Shape Mirror(Shape s) {
    // The box's sides swap as well as change sign: 0.74..0.95 becomes -0.95..-0.74.
    return {[d = std::move(s.distance)](V p) { return d({-p.x, p.y}); }, -s.x1, s.y0, -s.x0, s.y1};
}

// An arrow from tail to tip with a triangular head, corners rounded by r.
Shape Arrow(V tail, V tip, float shaftHalf, float headHalf, float headLength, float r = 0.03f) {
    // Tail and tip must differ, since the length between them divides. `across` is `along` turned
    // a quarter counter-clockwise. The rounding is added outside the outline, so the arrow reaches
    // r beyond the given tip.
    V along = (tip - tail) * (1 / Length(tip - tail)), across{-along.y, along.x};
    V neck = tip - along * headLength;
    return Grow(Polygon({tail + across * shaftHalf, neck + across * shaftHalf, neck + across * headHalf, tip,
                         neck - across * headHalf, neck - across * shaftHalf, tail - across * shaftHalf}),
                r);
}

Shape Star(V c, float outer, float inner, float r = 0.0f) {
    std::vector<V> v;
    // Ten corners 36 degrees apart, starting straight up, the even ones on the outer radius and
    // the odd ones on the inner: five points.
    for (int i = 0; i < 10; ++i) v.push_back(c + Rotate({0, i % 2 ? inner : outer}, 36.0f * i));
    return Grow(Polygon(std::move(v)), r);
}

// A stroke along the quadratic curve a-b-c whose half width goes from w0 to w1: horns.
Shape Tapered(V a, V b, V c, float w0, float w1) {
    constexpr int STEPS = 16;
    std::vector<V> left, right;
    for (int i = 0; i <= STEPS; ++i) {
        float t = static_cast<float>(i) / STEPS, w = w0 + (w1 - w0) * t;
        V p = a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t);
        // The curve's direction at t, whose length divides on the next line. At the ends it is
        // twice b - a and twice c - b, so b must differ from both a and c.
        V d = (b - a) * (2 * (1 - t)) + (c - b) * (2 * t);
        V n = V{-d.y, d.x} * (w / Length(d));
        left.push_back(p + n);
        right.push_back(p - n);
    }
    // One side forwards and the other backwards make a single closed outline of 34 points that
    // does not cross over at the ends.
    left.insert(left.end(), right.rbegin(), right.rend());
    return Polygon(std::move(left));
}

// Components run from 0 to 1. Painters give straight colours; the canvas keeps its pixels
// premultiplied.
struct Rgba {
    float r, g, b, a;
};
// Red is in the high byte: 0xFFC928 gives 1, 201/255 and 40/255.
constexpr Rgba Hex(uint32_t rgb, float a = 1) {
    return {static_cast<float>(rgb >> 16 & 255) / 255, static_cast<float>(rgb >> 8 & 255) / 255,
            static_cast<float>(rgb & 255) / 255, a};
}
constexpr Rgba White(float a = 1) {
    return {1, 1, 1, a};
}

// Premultiplied float pixels, painted source-over, shape by shape within each shape's box.
class Canvas {
public:
    // Cleared to width x height transparent pixels; the memory stays for the next picture.
    void Reset(int width, int height) {
        width_ = width, height_ = height;
        // Picture units per pixel. For 240 x 90 pixels it is 2/240, so x runs over -1..1 and y
        // only over -0.375..0.375; painters of wide pictures have to keep within that height.
        unit_ = 2.0f / static_cast<float>(std::max(width, height));
        halfW_ = unit_ * static_cast<float>(width) / 2, halfH_ = unit_ * static_cast<float>(height) / 2;
        pixels_.assign(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0});
    }

    // About a pixel of anti-aliasing; `soft` widens the edge for glows and shadows.
    void Fill(const Shape& s, Rgba c, float soft = 0) {
        // The width over which coverage falls from full to none, centred on the shape's edge.
        float edge = unit_ + soft;
        int i0 = std::max(0, static_cast<int>(std::floor((s.x0 - edge + halfW_) / unit_)));
        int i1 = std::min(width_ - 1, static_cast<int>(std::ceil((s.x1 + edge + halfW_) / unit_)));
        // Rows run downwards while y grows upwards, so the box's top gives the first row and its
        // bottom the last.
        int j0 = std::max(0, static_cast<int>(std::floor((halfH_ - s.y1 - edge) / unit_)));
        int j1 = std::min(height_ - 1, static_cast<int>(std::ceil((halfH_ - s.y0 + edge) / unit_)));
        for (int j = j0; j <= j1; ++j) {
            float y = halfH_ - (static_cast<float>(j) + 0.5f) * unit_;
            for (int i = i0; i <= i1;) {
                float x = (static_cast<float>(i) + 0.5f) * unit_ - halfW_;
                float d = s.distance({x, y});
                // Half covered on the edge itself, fully from edge/2 inside, not at all from
                // edge/2 outside.
                float cover = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
                // The distance says how far the edge is at least: the pixels before it are wholly in or
                // out like this one. Stepping only part of the way also covers estimated distances.
                int run = 1 + std::max(0, static_cast<int>(0.8f * (std::abs(d) - edge / 2) / unit_));
                // With a unit of 0.01 and no softness, a pixel at distance 0.1 gives 1 + int(0.8 *
                // 0.095 / 0.01) = 8 pixels settled by one evaluation.
                int end = std::min(i + run, i1 + 1);
                if (cover <= 0) {
                    i = end;
                    continue;
                }
                float a = c.a * cover;
                // A run is longer than one pixel just where coverage is exactly 0 or 1, so one
                // alpha serves the whole run. The colour is premultiplied here, as it is laid over
                // what the pixel held.
                for (; i < end; ++i) {
                    Rgba& p = pixels_[static_cast<size_t>(j) * width_ + i];
                    p = {c.r * a + p.r * (1 - a), c.g * a + p.g * (1 - a), c.b * a + p.b * (1 - a),
                         a + p.a * (1 - a)};
                }
            }
        }
    }

    // Straight alpha. Fully transparent pixels take the colour of their painted neighbours, so linear
    // filtering at an edge blends towards the picture's own colour rather than black.
    // Written to rows `stride` pixels apart.
    void Finish(bool silhouette, uint8_t* out, int stride) const {
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
        auto at = [&](int x, int y) -> const Rgba& { return pixels_[static_cast<size_t>(y) * width_ + x]; };
        std::vector<float> column(width_ + 2);  // alpha of the three rows about j, padded left and right
        for (int j = 0; j < height_; ++j) {
            int y0 = std::max(0, j - 1), y1 = std::min(height_ - 1, j + 1);
            // In the first and last row a row is counted twice. That does no harm, as the sum is
            // only tested for being above zero.
            for (int i = 0; i < width_; ++i) column[i + 1] = at(i, y0).a + at(i, j).a + at(i, y1).a;
            for (int i = 0; i < width_; ++i) {
                Rgba c = at(i, j);
                float alpha = c.a;
                if (silhouette) {
                    // White even where nothing was painted, so filtering at the edge blends white
                    // with white; the shape survives in `alpha` alone.
                    c = {1, 1, 1, 1};
                } else if (alpha <= 0 && column[i] + column[i + 1] + column[i + 2] > 0) {
                    // The sum of premultiplied neighbours weighs their colours by coverage. A
                    // single neighbour {0.5, 0, 0, 0.5} gives 0.5/0.5, full red, while the pixel's
                    // own alpha stays 0.
                    for (int y = y0; y <= y1; ++y)
                        for (int x = std::max(0, i - 1); x <= std::min(width_ - 1, i + 1); ++x)
                            c = {c.r + at(x, y).r, c.g + at(x, y).g, c.b + at(x, y).b, c.a + at(x, y).a};
                }
                uint8_t* o = out + (static_cast<size_t>(j) * stride + i) * 4;
                // A pixel with nothing painted on or around it keeps the colour bytes already in
                // `out`; the callers here pass zeroed memory.
                if (c.a > 0) {
                    float unpremultiply = 1 / c.a;
                    o[0] = byte(c.r * unpremultiply), o[1] = byte(c.g * unpremultiply);
                    o[2] = byte(c.b * unpremultiply);
                }
                o[3] = byte(alpha);
            }
        }
    }

private:
    int width_ = 0, height_ = 0;
    float unit_ = 0, halfW_ = 0, halfH_ = 0;
    // Row by row from the top, width_ pixels to a row.
    std::vector<Rgba> pixels_;
};

// ---- The style ------------------------------------------------------------------------------------------

constexpr float OUTLINE = 0.08f;  // outline width: 4% of the longer side

void Outlined(Canvas& canvas, const Shape& s, Rgba fill, Rgba line, float width = OUTLINE) {
    // The line goes down first and the fill covers its middle, so the shape keeps its full size
    // and the outline lies wholly outside it. A translucent fill would let the line show through.
    canvas.Fill(Grow(s, width), line);
    canvas.Fill(s, fill);
}

// A soft light band inside the shape's upper edge.
void Gloss(Canvas& canvas, const Shape& s, float depth, float inset, float alpha = 0.35f) {
    // The shape shrunk by `inset`, less the whole shape moved down by `depth`, leaves a band depth
    // - inset thick, so depth must be the larger. The inset is also the softness: with 0.06 the
    // band fades out about 0.03 past the shrunk edge, short of the outline.
    canvas.Fill(Grow(s, -inset) - Shift(s, {0, -depth}), White(alpha), inset);
}

// ---- The pictures --------------------------------------------------------------------------------------

void Hand(Canvas& canvas) {
    const Rgba skin = Hex(0xFFF1E6), line = Hex(0x2B2140);
    Shape index = Capsule({-0.16f, -0.05f}, {-0.16f, 0.72f}, 0.16f);
    Shape palm = RoundBox({0.13f, -0.4f}, {0.5f, 0.38f}, 0.28f);
    Shape thumb = Capsule({-0.3f, -0.52f}, {-0.5f, -0.16f}, 0.13f);
    std::vector<Shape> folded = {Capsule({0.15f, -0.02f}, {0.15f, 0.1f}, 0.14f),
                                 Capsule({0.4f, -0.06f}, {0.4f, 0.05f}, 0.13f),
                                 Capsule({0.62f, -0.12f}, {0.62f, -0.04f}, 0.115f)};
    Shape all = index | palm | thumb;
    for (const Shape& f : folded) all = all | f;
    // The thick outline goes around the union, before any part is filled; the thinner inner lines
    // then separate the fingers without thickening the outside.
    canvas.Fill(Grow(all, OUTLINE), line);
    const float inner = 0.045f;
    Outlined(canvas, index, skin, line, inner);
    // From the outermost finger inwards, so a finger nearer the index lies over its neighbour.
    for (auto f = folded.rbegin(); f != folded.rend(); ++f) Outlined(canvas, *f, skin, line, inner);
    // No line of its own: it covers the lines at the fingers' roots, which joins them to the hand.
    // The thumb comes after it, to lie across the palm.
    canvas.Fill(palm, skin);
    Outlined(canvas, thumb, skin, line, inner);
    Gloss(canvas, index, 0.12f, 0.06f, 0.6f);
}

void Badge(Canvas& canvas, Rgba disc, Rgba ring, Rgba line) {
    // Radius 0.9 and the 0.08 outline reach 0.98, just inside the picture.
    Shape round = Circle({0, 0}, 0.9f);
    Outlined(canvas, round, disc, line);
    canvas.Fill(Ring(Circle({0, 0}, 0.78f), 0.07f), ring);
    Gloss(canvas, Circle({0, 0}, 0.72f), 0.3f, 0.04f, 0.18f);
}

void SuperArrow(Canvas& canvas) {
    const Rgba gold = Hex(0xFFC928), goldLine = Hex(0x7A4A00);
    Badge(canvas, Hex(0x6A2BC2), Hex(0xC9A8FF), Hex(0x2A0B4A));
    // Tip, head, shaft and a fletched tail, one half of it; the other half mirrors it across the shaft.
    std::vector<V> half = {{0.64f, 0},    {0.16f, 0.33f}, {0.16f, 0.11f}, {-0.3f, 0.11f},
                           {-0.5f, 0.3f}, {-0.7f, 0.3f},  {-0.5f, 0}};
    std::vector<V> outline;
    for (V p : half) outline.push_back(Rotate(p, 45));
    // Goes back along the half with y negated, leaving out both end points: they lie on the
    // shaft's axis, and repeating them would make edges of no length, which Polygon cannot divide
    // by. Seven points and five mirrored ones make twelve.
    for (auto p = half.rbegin() + 1; p + 1 != half.rend(); ++p) outline.push_back(Rotate({p->x, -p->y}, 45));
    Shape arrow = Grow(Polygon(outline), 0.025f);
    Outlined(canvas, arrow, gold, goldLine, 0.06f);
    Gloss(canvas, arrow, 0.07f, 0.035f, 0.5f);
}

void DoublePowerArrow(Canvas& canvas) {
    const Rgba line = Hex(0x7A1E00);
    Badge(canvas, Hex(0xFF5E1A), Hex(0xFFC07A), line);
    for (float side : {-0.24f, 0.24f}) {
        // Sideways from the shafts, which point up and to the right: the two arrows run parallel,
        // 0.48 apart.
        V off = Rotate({0, side}, 45);
        Outlined(canvas,
                 Arrow(Rotate({-0.5f, 0}, 45) + off, Rotate({0.5f, 0}, 45) + off, 0.075f, 0.22f, 0.32f),
                 White(), line, 0.06f);
    }
}

// A ribbon with folded ends; its middle is left plain for a caption.
void Banner(Canvas& canvas, Rgba band, Rgba end, Rgba fold, Rgba line, bool stars) {
    // A thinner line than OUTLINE, because the tails leave little room: 0.95 + 0.01 + 0.035
    // reaches 0.995 of the half width.
    constexpr float L = 0.035f;
    // The band is as wide as the ribbon allows: captions are large.
    Shape tail = Polygon({{0.74f, -0.02f},
                          {0.95f, -0.02f},
                          {0.86f, -0.165f},
                          {0.95f, -0.31f},
                          {0.84f, -0.31f},
                          {0.84f, -0.19f},
                          {0.74f, -0.19f}});
    Shape crease = Polygon({{0.72f, -0.19f}, {0.84f, -0.19f}, {0.84f, -0.31f}});
    // Back to front: the tails, the folds over them, then the front band, which hides the inner
    // ends of both.
    for (const Shape& s : {tail, Mirror(tail)}) Outlined(canvas, Grow(s, 0.01f), end, line, L);
    for (const Shape& s : {crease, Mirror(crease)}) Outlined(canvas, s, fold, line, L);
    Shape front = RoundBox({0, 0}, {0.84f, 0.19f}, 0.03f);
    Outlined(canvas, front, band, line, L);
    canvas.Fill(RoundBox({0, 0.15f}, {0.8f, 0.025f}, 0.02f), White(0.3f), 0.01f);
    canvas.Fill(RoundBox({0, -0.155f}, {0.8f, 0.02f}, 0.02f), Hex(0, 0.15f), 0.01f);
    if (!stars) return;
    for (auto [x, y, r] :
         {std::tuple{-0.19f, 0.255f, 0.055f}, {0.19f, 0.255f, 0.055f}, {0.0f, 0.265f, 0.07f}})
        Outlined(canvas, Star({x, y}, r, r * 0.45f, 0.01f), Hex(0xFFF3A0), line, L);
}

void WinBanner(Canvas& canvas) {
    Banner(canvas, Hex(0xDB8A12), Hex(0xC47208), Hex(0x8A4C04), Hex(0x542C02), true);
}

void LoseBanner(Canvas& canvas) {
    Banner(canvas, Hex(0xD8302A), Hex(0xA81E1E), Hex(0x6E1010), Hex(0x420808), false);
}

// Turned a little to the right, so the bill shows as a bill.
void Cap(Canvas& canvas) {
    // Sunny yellow: the enemies own red, and the crowd never wears it.
    const Rgba yellow = Hex(0xFFC928), dark = Hex(0xE09A10), line = Hex(0x5A3A04);
    const V top{-0.22f, 0.44f};
    // A circle cut flat just above the bill's root. `top` is the circle's highest point, where the
    // seams meet and the button sits.
    Shape dome = Circle({-0.22f, -0.2f}, 0.64f) & Above(-0.28f);
    Shape bill = Grow(Tapered({-0.1f, -0.3f}, {0.45f, -0.26f}, {0.84f, -0.42f}, 0.09f, 0.06f), 0.03f);
    canvas.Fill(Grow(dome | bill, OUTLINE), line);
    canvas.Fill(dome, yellow);
    // The seams run past the dome's lower edge and are clipped to the dome shrunk by 0.02, which
    // keeps them off its outline.
    for (float x : {-0.62f, 0.12f}) canvas.Fill(Capsule(top, {x, -0.28f}, 0.016f) & Grow(dome, -0.02f), dark);
    Gloss(canvas, dome, 0.2f, 0.07f, 0.3f);
    Outlined(canvas, Circle({0.06f, 0.04f}, 0.16f), White(), line, 0.04f);
    canvas.Fill(Star({0.06f, 0.02f}, 0.12f, 0.055f), yellow);
    Outlined(canvas, bill, dark, line, 0.05f);
    Gloss(canvas, bill, 0.06f, 0.03f, 0.3f);
    Outlined(canvas, Circle(top, 0.07f), dark, line, 0.04f);
}

void Crown(Canvas& canvas) {
    const Rgba gold = Hex(0xFFC21A), deep = Hex(0xE59A0C), line = Hex(0x6B3A00);
    // Shared by the body and the balls, so moving a tip moves its ball too.
    std::vector<V> tips = {{-0.78f, 0.3f}, {-0.4f, 0.44f}, {0, 0.56f}, {0.4f, 0.44f}, {0.78f, 0.3f}};
    // Along the bottom from left to right, then back over the tips from right to left with a
    // valley between neighbours. The order matters: the points are joined as listed.
    Shape body = Grow(Polygon({{-0.7f, -0.45f},
                               {0.7f, -0.45f},
                               tips[4],
                               {0.48f, -0.02f},
                               tips[3],
                               {0.19f, 0.0f},
                               tips[2],
                               {-0.19f, 0.0f},
                               tips[1],
                               {-0.48f, -0.02f},
                               tips[0]}),
                      0.03f);
    Shape band = RoundBox({0, -0.46f}, {0.76f, 0.15f}, 0.05f);
    Shape balls = Circle(tips[0], 0.08f);
    for (size_t i = 1; i < tips.size(); ++i) balls = balls | Circle(tips[i], 0.08f);
    canvas.Fill(Grow(body | band | balls, OUTLINE), line);
    canvas.Fill(body | balls, gold);
    Gloss(canvas, body, 0.1f, 0.05f, 0.3f);
    Outlined(canvas, band, deep, line, 0.045f);
    Gloss(canvas, band, 0.06f, 0.03f, 0.3f);
    Shape gem = Grow(Polygon({{0, -0.6f}, {0.12f, -0.46f}, {0, -0.32f}, {-0.12f, -0.46f}}), 0.02f);
    Outlined(canvas, gem, Hex(0x19C46A), line, 0.04f);
    canvas.Fill(Circle({-0.03f, -0.41f}, 0.03f), White(0.8f));
    for (float x : {-0.47f, 0.47f}) Outlined(canvas, Circle({x, -0.46f}, 0.06f), Hex(0x2F8CFF), line, 0.035f);
}

void TopHat(Canvas& canvas) {
    const Rgba line = Hex(0x050507);
    Shape crown = RoundBox({0, 0.1f}, {0.46f, 0.56f}, 0.07f);
    Shape brim = RoundBox({0, -0.5f}, {0.88f, 0.1f}, 0.1f);
    canvas.Fill(Grow(crown | brim, OUTLINE), line);
    canvas.Fill(crown, Hex(0x2A2932));
    // As wide as the crown and clipped to it. It spans -0.4 to -0.14, so it starts exactly where
    // the brim ends at -0.5 + 0.1.
    canvas.Fill(RoundBox({0, -0.27f}, {0.46f, 0.13f}, 0) & crown, Hex(0xF2B51C));
    canvas.Fill(RoundBox({-0.27f, 0.2f}, {0.06f, 0.4f}, 0.06f), White(0.16f), 0.03f);
    Outlined(canvas, brim, Hex(0x1C1B22), line, 0.04f);
    Gloss(canvas, brim, 0.06f, 0.03f, 0.18f);
}

void VikingHelmet(Canvas& canvas) {
    const Rgba steel = Hex(0xA9B3BF), deep = Hex(0x7C8794), line = Hex(0x2C333D);
    const Rgba cream = Hex(0xFFF0C8), hornLine = Hex(0x5B4A2C);
    // Horns come first, so that the dome and its outline hide their roots.
    Shape horn = Tapered({0.46f, -0.02f}, {0.98f, 0.02f}, {0.82f, 0.66f}, 0.16f, 0.015f);
    for (const Shape& h : {horn, Mirror(horn)}) {
        Outlined(canvas, Grow(h, 0.02f), cream, hornLine);
        Gloss(canvas, h, 0.06f, 0.03f, 0.6f);
    }
    Shape dome = Circle({0, -0.2f}, 0.62f) & Above(-0.3f);
    Shape rim = RoundBox({0, -0.36f}, {0.7f, 0.12f}, 0.06f);
    canvas.Fill(Grow(dome | rim, OUTLINE), line);
    canvas.Fill(dome, steel);
    Gloss(canvas, dome, 0.18f, 0.06f, 0.4f);
    // Runs down to -0.28, below the rim's top at -0.24, so the rim painted next covers its lower
    // end.
    canvas.Fill(RoundBox({0, 0.06f}, {0.075f, 0.34f}, 0.06f), deep);
    Outlined(canvas, rim, deep, line, 0.045f);
    for (float x : {-0.52f, -0.26f, 0.0f, 0.26f, 0.52f})
        canvas.Fill(Circle({x, -0.36f}, 0.04f), Hex(0xDDE3EA));
}

void Halo(Canvas& canvas) {
    // Sideways this takes 0.8, half the band's 0.15 and the 0.08 outline: 0.955 of the half width.
    Shape ring = Ring(Ellipse({0, 0}, {0.8f, 0.32f}), 0.15f);
    Outlined(canvas, ring, Hex(0xD99A0B), Hex(0x7A4D00));
    // The near half is lit.
    canvas.Fill(ring & Below(0), Hex(0xFFD34A));
    canvas.Fill(Ring(Ellipse({0, -0.01f}, {0.8f, 0.32f}), 0.035f) & Below(-0.05f), White(0.55f), 0.01f);
}

// A loudspeaker, with sound waves when the sound is on and a cross when it is off.
void Speaker(Canvas& canvas, bool on) {
    const Rgba line = Hex(0x1E1E28);
    Shape body = RoundBox({-0.42f, 0}, {0.16f, 0.2f}, 0.04f) |
                 Polygon({{-0.32f, 0.2f}, {0.05f, 0.52f}, {0.05f, -0.52f}, {-0.32f, -0.2f}});
    canvas.Fill(Grow(body, OUTLINE), line);
    canvas.Fill(body, White());
    if (on) {
        for (float r : {0.3f, 0.52f}) {
            // The triangle opens to the right from the circles' common centre and cuts each ring
            // down to an arc of about 39 degrees either side of the axis.
            Shape wave = Ring(Circle({0.02f, 0}, r), 0.09f) & Polygon({{0.02f, 0}, {1, 0.8f}, {1, -0.8f}});
            Outlined(canvas, wave, White(), line, 0.04f);
        }
    } else {
        for (auto [a, b] :
             {std::pair{V{0.28f, 0.26f}, V{0.72f, -0.26f}}, {V{0.28f, -0.26f}, V{0.72f, 0.26f}}})
            Outlined(canvas, Capsule(a, b, 0.06f), White(), line, 0.04f);
    }
}

void SoundOn(Canvas& canvas) {
    Speaker(canvas, true);
}
void SoundOff(Canvas& canvas) {
    Speaker(canvas, false);
}

void IconHand(Canvas& canvas) {
    const Rgba line = Hex(0x1E1E28);
    std::vector<Shape> fingers = {
        Capsule({-0.26f, -0.12f}, {-0.32f, 0.46f}, 0.11f), Capsule({-0.07f, -0.1f}, {-0.07f, 0.62f}, 0.115f),
        Capsule({0.13f, -0.1f}, {0.18f, 0.56f}, 0.11f), Capsule({0.3f, -0.16f}, {0.4f, 0.34f}, 0.095f)};
    Shape palm = RoundBox({0.02f, -0.38f}, {0.37f, 0.36f}, 0.2f);
    Shape thumb = Capsule({-0.26f, -0.44f}, {-0.66f, -0.1f}, 0.12f);
    Shape all = palm | thumb;
    for (const Shape& f : fingers) all = all | f;
    canvas.Fill(Grow(all, OUTLINE), line);
    // As in Hand, the palm filled next hides the lines at the fingers' roots.
    for (const Shape& f : fingers) Outlined(canvas, f, White(), line, 0.04f);
    canvas.Fill(palm, White());
    Outlined(canvas, thumb, White(), line, 0.04f);
    // Motion marks: the hand waves.
    for (auto [a, b] : {std::pair{V{0.62f, 0.62f}, V{0.76f, 0.8f}}, {V{0.7f, 0.34f}, V{0.88f, 0.42f}}})
        Outlined(canvas, Capsule(a, b, 0.04f), White(), line, 0.05f);
}

void IconArrow(Canvas& canvas) {
    // The point ends at 0.8 + 0.05 of rounding + 0.08 of outline = 0.93.
    Outlined(canvas, Arrow({0, -0.78f}, {0, 0.8f}, 0.19f, 0.56f, 0.7f, 0.05f), White(), Hex(0x1E1E28));
}

// The plate under the crowd's head count: a rounded blue tag with a white rim.
void CountPlate(Canvas& canvas) {
    // The picture's aspect of 1.6 leaves y only -0.625..0.625; the plate and its rim take 0.52 +
    // 0.07 = 0.59.
    Shape plate = RoundBox({0, 0}, {0.9f, 0.52f}, 0.3f);
    Outlined(canvas, plate, Hex(0x1E4FD8), White(), 0.07f);
    Gloss(canvas, plate, 0.12f, 0.06f, 0.25f);
}

// The aiming hint's arrow, gold so that it reads over the light road and the sky.
void HintArrow(Canvas& canvas, float direction) {
    // `direction` is 1 for right and -1 for left; it flips tail and tip, while the light stays on
    // the upper edge.
    Shape arrow = Arrow({-0.8f * direction, 0}, {0.82f * direction, 0}, 0.2f, 0.6f, 0.72f, 0.06f);
    Outlined(canvas, arrow, Hex(0xFFC928), Hex(0x5A3300));
    Gloss(canvas, arrow, 0.1f, 0.05f, 0.4f);
}
void HintLeft(Canvas& canvas) {
    HintArrow(canvas, -1);
}
void HintRight(Canvas& canvas) {
    HintArrow(canvas, 1);
}

void IconGreen(Canvas& canvas) {
    const Rgba line = Hex(0x1E1E28);
    // Moved 0.08 up and to the left, leaving the lower right corner to the plus sign.
    Outlined(canvas,
             Arrow(Rotate({-0.66f, 0}, 45) + V{-0.08f, 0.08f}, Rotate({0.7f, 0}, 45) + V{-0.08f, 0.08f},
                   0.13f, 0.38f, 0.52f, 0.04f),
             White(), line);
    Shape plus = RoundBox({0.5f, -0.5f}, {0.3f, 0.1f}, 0.04f) | RoundBox({0.5f, -0.5f}, {0.1f, 0.3f}, 0.04f);
    Outlined(canvas, plus, White(), line);
}

void JoystickBase(Canvas& canvas) {
    canvas.Fill(Circle({0, 0}, 0.93f), White(0.3f));
    canvas.Fill(Ring(Circle({0, 0}, 0.87f), 0.1f), White(0.85f));
}

void JoystickKnob(Canvas& canvas) {
    Shape disc = Circle({0, 0}, 0.8f);
    // The shadow: larger, lower and soft, so it shows mostly below the disc painted over it.
    canvas.Fill(Shift(Grow(disc, 0.04f), {0, -0.04f}), Hex(0x707070, 0.6f), 0.14f);
    canvas.Fill(disc, White());
    // Gloss turned upside down: taking away the disc moved up leaves a shaded crescent along the
    // lower edge.
    canvas.Fill(Grow(disc, -0.03f) - Shift(disc, {0, 0.1f}), Hex(0xDADADA), 0.06f);
}

void StarPicture(Canvas& canvas) {
    // Set lower because a star reaches 0.98 up from its centre but only 0.98 * cos 36 = 0.79 down;
    // the shift evens out the margins.
    canvas.Fill(Star({0, -0.08f}, 0.98f, 0.42f, 0.03f), White());
}

void CirclePicture(Canvas& canvas) {
    canvas.Fill(Circle({0, 0}, 0.96f), White());
}

// Turned counter-clockwise about the origin.
Shape Turn(Shape s, float degrees) {
    // The point is turned back instead of the shape. The box starts inside out, so the corners
    // below set it; it holds the turned box, which can be wider than the shape needs: -1..1 turned
    // by 45 degrees becomes about -1.41..1.41.
    Shape turned{[d = std::move(s.distance), degrees](V p) { return d(Rotate(p, -degrees)); }, 2, 2, -2, -2};
    for (V corner : {V{s.x0, s.y0}, V{s.x1, s.y0}, V{s.x0, s.y1}, V{s.x1, s.y1}}) {
        V c = Rotate(corner, degrees);
        turned.x0 = std::min(turned.x0, c.x), turned.y0 = std::min(turned.y0, c.y);
        turned.x1 = std::max(turned.x1, c.x), turned.y1 = std::max(turned.y1, c.y);
    }
    return turned;
}

// A drawn bow with its arrow aimed up and to the right, over sky and a green hill. The emblem keeps
// within 0.75 of the centre, inside the circle that launchers leave of a full square.
void AppIcon(Canvas& canvas, IconShape shape) {
    const Rgba line = Hex(0x2B2140);
    const bool tile = shape == IconShape::RoundedTile;
    // The tile ends at 0.96 with its line and leaves the corners transparent; the other shape
    // fills the square to its edges.
    Shape ground = tile ? RoundBox({0, 0}, {0.9f, 0.9f}, 0.34f) : RoundBox({0, 0}, {1, 1}, 0);
    if (tile) canvas.Fill(Grow(ground, 0.06f), line);
    canvas.Fill(ground, Hex(0x6FC8F2));
    canvas.Fill(Circle({0, 1.2f}, 1.0f) & ground, White(0.4f), 0.7f);
    // A large circle centred far below the picture, whose top at -2.3 + 1.7 = -0.6 shows as a
    // gentle slope.
    Shape hill = Circle({0.4f, -2.3f}, 1.7f);
    canvas.Fill(Grow(hill, 0.04f) & ground, Hex(0x3E8A2A));
    canvas.Fill(hill & ground, Hex(0x66C444));

    // Drawn along +x, then turned.
    auto aim = [](Shape s) { return Turn(std::move(s), 45); };
    // The string's ends lie on the middle of the bow's limb: {-0.12, 0.52} is 0.55 from {-0.3, 0},
    // the radius below. The box that cuts the limb also starts at x = -0.12, so change these
    // numbers together.
    const V nock{-0.5f, 0}, upper{-0.12f, 0.52f}, lower{-0.12f, -0.52f};
    Shape limb = Ring(Circle({-0.3f, 0}, 0.55f), 0.11f) & RoundBox({0.6f, 0}, {0.72f, 1}, 0);
    Shape string = Capsule(upper, nock, 0.016f) | Capsule(lower, nock, 0.016f);
    Shape arrow = Arrow({-0.62f, 0}, {0.62f, 0}, 0.045f, 0.16f, 0.26f, 0.02f);
    Shape feather = Polygon({{-0.66f, 0.03f}, {-0.46f, 0.03f}, {-0.56f, 0.16f}, {-0.7f, 0.16f}});
    Shape feathers =
        feather | Polygon({{-0.66f, -0.03f}, {-0.7f, -0.16f}, {-0.56f, -0.16f}, {-0.46f, -0.03f}});
    // The string goes first, under the limb and the arrow. Turning keeps distances, so line widths
    // are the same as before the turn.
    canvas.Fill(aim(Grow(string, 0.02f)), line);
    canvas.Fill(aim(string), Hex(0xFFF6E0));
    Outlined(canvas, aim(limb), Hex(0xB8692B), line, 0.05f);
    // Glossed after turning, so that the light falls from the top of the icon and not from the top
    // of the unturned bow.
    Gloss(canvas, aim(limb), 0.04f, 0.025f, 0.4f);
    Outlined(canvas, aim(feathers), Hex(0xE8282E), line, 0.04f);
    Outlined(canvas, aim(arrow), Hex(0xFFC928), line, 0.045f);
}

struct Picture {
    std::string name;
    float aspect;  // width / height
    // Also the painting's identity: the atlas compares these pointers to see whether two
    // neighbouring entries share one painting.
    void (*paint)(Canvas&);
    bool silhouette = false;  // white wherever the painting covers
};

// Built on the first call and unchanged afterwards, so pointers into it, such as FindPicture's,
// stay valid.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> list = {
            {"Hand", 1, Hand},
            {"SuperArrow", 1, SuperArrow},
            {"DoublePowerArrow", 1, DoublePowerArrow},
            {"WinBanner", 8.0f / 3, WinBanner},
            {"LoseBanner", 8.0f / 3, LoseBanner},
            {"Icon/Hand", 1, IconHand},
            {"Icon/Arrow", 1, IconArrow},
            {"Icon/Green", 1, IconGreen},
            {"Icon/SoundOn", 1, SoundOn},
            {"Icon/SoundOff", 1, SoundOff},
            {"CountPlate", 1.6f, CountPlate},
            {"Hint/Left", 1, HintLeft},
            {"Hint/Right", 1, HintRight},
            {"Joystick/Base", 1, JoystickBase},
            {"Joystick/Knob", 1, JoystickKnob},
            {"Star", 1, StarPicture},
            {"Circle", 1, CirclePicture},
        };
        // Each skin comes with its silhouette, which a progress bar fills the picture over.
        using Painter = void (*)(Canvas&);
        for (auto [name, paint] : {std::pair<const char*, Painter>{"Skin/Cap", Cap},
                                   {"Skin/Crown", Crown},
                                   {"Skin/TopHat", TopHat},
                                   {"Skin/VikingHelmet", VikingHelmet},
                                   {"Skin/Halo", Halo}}) {
            // Keep the two next to each other: the atlas reuses a painting only for the entry
            // right after it.
            list.push_back({name, 1, paint});
            list.push_back({std::string(name) + "Shadow", 1, paint, true});
        }
        return list;
    }();
    return pictures;
}

const Picture* FindPicture(const std::string& name) {
    // An unknown name ends in nullptr, which PaintPicture turns into an empty result.
    for (const Picture& p : Pictures())
        if (p.name == name) return &p;
    return nullptr;
}

// Width and height in pixels for `size` on the longer side.
std::pair<int, int> Dimensions(const Picture& picture, int size) {
    int w = size, h = size;
    // For size 240, an aspect of 8/3 gives 240 x 90 and 1.6 gives 240 x 150. The lower limit of 1
    // keeps a tiny size from rounding to an empty picture.
    if (picture.aspect > 1) h = std::max(1, static_cast<int>(std::lround(size / picture.aspect)));
    if (picture.aspect < 1) w = std::max(1, static_cast<int>(std::lround(size * picture.aspect)));
    return {w, h};
}

}  // namespace

const std::vector<std::string>& PictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Picture& p : Pictures()) list.push_back(p.name);
        return list;
    }();
    return names;
}

std::optional<Bitmap> PaintPicture(const std::string& name, int size) {
    const Picture* picture = FindPicture(name);
    // Refused before Reset, which divides by the longer side.
    if (!picture || size <= 0) return std::nullopt;
    auto [w, h] = Dimensions(*picture, size);
    Canvas canvas;
    canvas.Reset(w, h);
    picture->paint(canvas);
    Bitmap bitmap{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    canvas.Finish(picture->silhouette, bitmap.rgba.data(), w);
    return bitmap;
}

Bitmap PaintAppIcon(int size, IconShape shape) {
    Canvas canvas;
    // `size` must be positive, as Reset divides by it.
    canvas.Reset(size, size);
    AppIcon(canvas, shape);
    Bitmap bitmap{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    canvas.Finish(false, bitmap.rgba.data(), size);
    return bitmap;
}

PictureAtlas::PictureAtlas(int pictureSize) {
    constexpr int GAP = 4;  // transparent pixels between pictures, against filtering bleed
    const std::vector<Picture>& pictures = Pictures();
    std::vector<std::pair<int, int>> dimensions, at(pictures.size());
    // A picture wider than tall gets three times the pixels on its longer side: with pictureSize
    // 128 a banner is 384 x 144 and a square picture 128 x 128.
    for (const Picture& p : pictures)
        dimensions.push_back(Dimensions(p, p.aspect > 1 ? 3 * pictureSize : pictureSize));

    // Shelves of pictures, tallest first, in the smallest power of two they fit.
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // Similar heights share a shelf, which wastes less of it. Equal heights keep the table's
    // order, so the layout is the same every time.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return dimensions[a].second > dimensions[b].second; });
    // Each size lays everything out afresh and overwrites `at`, so the positions kept are those of
    // the size that fits.
    for (size_ = 256;; size_ *= 2) {
        int x = GAP, y = GAP, shelf = 0;
        bool fits = true;
        for (size_t i : order) {
            auto [w, h] = dimensions[i];
            // With 128-pixel squares in 512, x goes 4, 136, 268; the fourth would need 400 + 128 +
            // 4 = 532, so it opens a new shelf below the tallest of this one.
            if (x + w + GAP > size_) x = GAP, y += shelf + GAP, shelf = 0;
            at[i] = {x, y};
            x += w + GAP;
            shelf = std::max(shelf, h);
            // x has already moved past the picture, so this also catches one too wide for an empty
            // shelf.
            fits = fits && x <= size_ && y + h + GAP <= size_;
        }
        if (fits) break;
    }

    // Each picture is painted straight into its place; a silhouette follows its picture in the list and
    // takes its painting.
    pixels_.assign(static_cast<size_t>(size_) * size_ * 4, 0);
    Canvas canvas;
    const float s = static_cast<float>(size_);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        auto [w, h] = dimensions[i];
        auto [x, y] = at[i];
        // When the painter is the same as the entry before, the canvas still holds its pixels,
        // which Finish does not alter. The test for the first entry has to come before the look at
        // i - 1.
        if (i == 0 || pictures[i - 1].paint != p.paint) {
            canvas.Reset(w, h);
            p.paint(canvas);
        }
        // Points at the picture's top left pixel; with the atlas width as stride, its rows land
        // below one another.
        canvas.Finish(p.silhouette, &pixels_[(static_cast<size_t>(y) * size_ + x) * 4], size_);
        // Left, top, right and bottom as fractions of the atlas, without the gap, then the aspect
        // of the rounded pixel size, which can differ slightly from the table's.
        regions_[p.name] = {static_cast<float>(x) / s, static_cast<float>(y) / s,
                            static_cast<float>(x + w) / s, static_cast<float>(y + h) / s,
                            static_cast<float>(w) / static_cast<float>(h)};
    }
}

const PictureAtlas::Region* PictureAtlas::Find(const std::string& name) const {
    // Looked up with find, so that an unknown name gives nullptr and adds no entry.
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}
