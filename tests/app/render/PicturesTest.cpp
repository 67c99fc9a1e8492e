/*
 * Paints pictures by name and checks the resulting RGBA bytes without any reference images. A
 * table gives the expected shape and centre coverage of each name, silhouettes are compared with
 * their coloured originals, and bad names or sizes must yield nothing. The last test treats fresh
 * paintings as the truth for the atlas: it turns each region back into pixels and compares them
 * row by row. Pixel access goes through At, which relies on four bytes per pixel, rows packed
 * without padding and alpha last.
 */
#include "app/render/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Expected alpha of the centre pixel: 255, strictly between 20 and 235, or 0.
enum class Middle { Opaque, Translucent, Clear };

struct Expected {
    const char* name;
    float aspect;  // width / height
    Middle middle;
};

// The names the interface asks for.
const Expected PICTURES[] = {
    {"Hand", 1, Middle::Opaque},
    {"SuperArrow", 1, Middle::Opaque},
    {"DoublePowerArrow", 1, Middle::Opaque},
    {"WinBanner", 8.0f / 3, Middle::Opaque},
    {"LoseBanner", 8.0f / 3, Middle::Opaque},
    {"Skin/Cap", 1, Middle::Opaque},
    {"Skin/CapShadow", 1, Middle::Opaque},
    {"Skin/Crown", 1, Middle::Opaque},
    {"Skin/CrownShadow", 1, Middle::Opaque},
    {"Skin/TopHat", 1, Middle::Opaque},
    {"Skin/TopHatShadow", 1, Middle::Opaque},
    {"Skin/VikingHelmet", 1, Middle::Opaque},
    {"Skin/VikingHelmetShadow", 1, Middle::Opaque},
    {"Skin/Halo", 1, Middle::Clear},  // a ring around nothing
    {"Skin/HaloShadow", 1, Middle::Clear},
    {"Icon/Hand", 1, Middle::Opaque},
    {"Icon/Arrow", 1, Middle::Opaque},
    {"Icon/Green", 1, Middle::Opaque},
    {"Icon/SoundOn", 1, Middle::Opaque},
    {"Icon/SoundOff", 1, Middle::Opaque},
    {"Joystick/Base", 1, Middle::Translucent},
    {"Joystick/Knob", 1, Middle::Opaque},
    {"Star", 1, Middle::Opaque},
    {"Circle", 1, Middle::Opaque},
    {"CountPlate", 1.6f, Middle::Opaque},
    {"Hint/Left", 1, Middle::Opaque},
    {"Hint/Right", 1, Middle::Opaque},
};

// Does no bounds check, so callers keep x and y inside the bitmap. Widening y first makes the
// whole offset size_t arithmetic: at width 128, pixel (2, 1) starts at byte (128 + 2) * 4 = 520.
const uint8_t* At(const Bitmap& b, int x, int y) {
    return &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
}

int SolidPixels(const Bitmap& b) {
    int n = 0;
    // Starting at 3 and stepping by 4 visits the alpha bytes alone; each comparison adds 0 or 1.
    for (size_t i = 3; i < b.rgba.size(); i += 4) n += b.rgba[i] >= 128;
    return n;
}

TEST(Pictures, EveryNameTheInterfaceUsesPaintsInItsShape) {
    // Ties the table to the painter's own list: a picture added there without a row here fails on
    // the count.
    EXPECT_EQ(PictureNames().size(), std::size(PICTURES));
    for (const Expected& e : PICTURES) {
        SCOPED_TRACE(e.name);
        std::optional<Bitmap> b = PaintPicture(e.name, 128);
        ASSERT_TRUE(b.has_value());
        ASSERT_EQ(b->rgba.size(), static_cast<size_t>(b->width) * b->height * 4);
        EXPECT_EQ(b->width, 128);
        // The size asked for is the longer side, so a banner comes out 128 by 48. The tolerance
        // leaves room for a rounded height: 81 rows instead of 80 still pass for 1.6.
        EXPECT_NEAR(static_cast<float>(b->width) / static_cast<float>(b->height), e.aspect, 0.05f);

        for (auto [x, y] :
             {std::pair{0, 0}, {b->width - 1, 0}, {0, b->height - 1}, {b->width - 1, b->height - 1}})
            EXPECT_EQ(At(*b, x, y)[3], 0) << "corner " << x << "," << y;
        uint8_t middle = At(*b, b->width / 2, b->height / 2)[3];
        switch (e.middle) {
            case Middle::Opaque:
                EXPECT_EQ(middle, 255);
                break;
            case Middle::Translucent:
                EXPECT_GT(middle, 20);
                EXPECT_LT(middle, 235);
                break;
            case Middle::Clear:
                EXPECT_EQ(middle, 0);
                break;
        }
        // Integer division gives 819, so at least 820 pixels must be half opaque or more. The
        // limit is the same for wide pictures, although they have fewer pixels.
        EXPECT_GT(SolidPixels(*b), 128 * 128 / 20) << "hardly anything painted";
    }
}

TEST(Pictures, ASilhouetteCoversItsPicture) {
    for (const char* skin : {"Skin/Cap", "Skin/Crown", "Skin/TopHat", "Skin/VikingHelmet", "Skin/Halo"}) {
        SCOPED_TRACE(skin);
        std::optional<Bitmap> picture = PaintPicture(skin, 96),
                              shadow = PaintPicture(skin + std::string("Shadow"), 96);
        ASSERT_TRUE(picture && shadow);
        // Equal sizes let one index address the same pixel in both bitmaps below.
        ASSERT_EQ(picture->rgba.size(), shadow->rgba.size());
        int coloured = 0;
        for (size_t i = 0; i < picture->rgba.size(); i += 4) {
            const uint8_t *p = &picture->rgba[i], *s = &shadow->rgba[i];
            // The bytes promote to int before the subtraction, so a negative difference is handled
            // too.
            ASSERT_LE(std::abs(p[3] - s[3]), 8) << "pixel " << i / 4;
            // Colour is checked wherever there is some coverage, so even soft edge pixels must
            // hold full 255 and not white scaled by alpha. Fully clear pixels may hold other
            // values.
            if (s[3] > 0) {
                ASSERT_TRUE(s[0] == 255 && s[1] == 255 && s[2] == 255) << "a silhouette is white";
            }
            // Counts opaque pixels whose channels differ; white, grey and black do not count.
            coloured += p[3] == 255 && !(p[0] == p[1] && p[1] == p[2]);
        }
        EXPECT_GT(coloured, 0) << "the picture itself is painted in colour";
    }
}

TEST(Pictures, UnknownNamesAndSizesGiveNothing) {
    PictureAtlas atlas(32);
    // Names must match exactly: case matters, a bare prefix or suffix is no picture, and a
    // silhouette has no silhouette of its own.
    for (const char* name : {"", "Nope", "skin/cap", "Skin/", "Shadow", "Skin/HaloShadowShadow"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PaintPicture(name, 64).has_value());
        EXPECT_EQ(atlas.Find(name), nullptr);
    }
    EXPECT_FALSE(PaintPicture("Star", 0).has_value());
    EXPECT_FALSE(PaintPicture("Star", -5).has_value());
}

TEST(Pictures, TheAtlasHoldsEveryPictureApartAsPainted) {
    const int pictureSize = 64;
    PictureAtlas atlas(pictureSize);
    const int n = atlas.size();
    ASSERT_GT(n, 0);
    // Clearing the lowest set bit leaves 0 only for a power of two: 1024 & 1023 is 0, but 768 &
    // 767 is 512. Zero would pass as well, hence the assertion before it.
    EXPECT_EQ(n & (n - 1), 0) << "a power of two";
    ASSERT_EQ(atlas.pixels().size(), static_cast<size_t>(n) * n * 4);

    // Pixel bounds, with x1 and y1 one past the last column and row.
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const std::string& name : PictureNames()) {
        SCOPED_TRACE(name);
        const PictureAtlas::Region* r = atlas.Find(name);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(0 <= r->u0 && r->u0 < r->u1 && r->u1 <= 1 && 0 <= r->v0 && r->v0 < r->v1 && r->v1 <= 1);
        // Rounding matters because a float product may land just below the whole number, and
        // truncation would then lose a pixel.
        Box box{static_cast<int>(std::lround(r->u0 * n)), static_cast<int>(std::lround(r->v0 * n)),
                static_cast<int>(std::lround(r->u1 * n)), static_cast<int>(std::lround(r->v1 * n))};
        int w = box.x1 - box.x0, h = box.y1 - box.y0;
        EXPECT_NEAR(r->aspect, static_cast<float>(w) / static_cast<float>(h), 1e-4f);
        // Being apart on one axis is enough. Comparing with the earlier boxes alone still covers
        // each pair once.
        for (const Box& other : boxes)
            EXPECT_TRUE(box.x1 <= other.x0 || other.x1 <= box.x0 || box.y1 <= other.y0 || other.y1 <= box.y0)
                << "overlaps another picture";
        boxes.push_back(box);

        // Row for row the painted picture, v downwards, so a flipped or shifted copy shows.
        std::optional<Bitmap> painted = PaintPicture(name, std::max(w, h));
        ASSERT_TRUE(painted.has_value());
        ASSERT_EQ(painted->width, w);
        ASSERT_EQ(painted->height, h);
        auto atlasPixel = [&](int x, int y) { return &atlas.pixels()[(static_cast<size_t>(y) * n + x) * 4]; };
        EXPECT_TRUE(std::equal(At(*painted, w / 2, h / 2), At(*painted, w / 2, h / 2) + 4,
                               atlasPixel(box.x0 + w / 2, box.y0 + h / 2)))
            << "the centres differ";
        for (int y = 0; y < h; ++y)
            ASSERT_TRUE(
                std::equal(At(*painted, 0, y), At(*painted, 0, y) + w * 4, atlasPixel(box.x0, box.y0 + y)))
                << "row " << y;
        // A clear frame around each picture keeps linear filtering from bleeding a neighbour in.
        auto clear = [&](int x, int y) {
            // The range tests come first, so a frame pixel beyond the atlas edge counts as clear
            // and is not read.
            return x < 0 || y < 0 || x >= n || y >= n || atlasPixel(x, y)[3] == 0;
        };
        // Running from x0 - 1 through x1 includes the frame's corners, which linear filtering also
        // reaches.
        for (int x = box.x0 - 1; x <= box.x1; ++x) ASSERT_TRUE(clear(x, box.y0 - 1) && clear(x, box.y1)) << x;
        for (int y = box.y0 - 1; y <= box.y1; ++y) ASSERT_TRUE(clear(box.x0 - 1, y) && clear(box.x1, y)) << y;
    }
}

}  // namespace
