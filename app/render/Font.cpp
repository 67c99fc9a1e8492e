/*
 * Bakes a font file into one coverage atlas at construction, then answers glyph and width queries
 * from the baked table alone.
 */
#include "app/render/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

Font::Font(const std::filesystem::path& file)
    : atlas_(ATLAS_SIZE * ATLAS_SIZE), glyphs_(sizeof(stbtt_bakedchar) * COUNT) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) throw std::runtime_error("cannot read the font '" + file.string() + "'");
    // A positive result is the first unused atlas row; zero or less means that not every glyph
    // fitted.
    int rows = stbtt_BakeFontBitmap(data.data(), 0, BAKED_PIXELS, atlas_.data(), ATLAS_SIZE, ATLAS_SIZE,
                                    FIRST, COUNT, reinterpret_cast<stbtt_bakedchar*>(glyphs_.data()));
    if (rows <= 0) throw std::runtime_error("cannot bake the font '" + file.string() + "' into its atlas");
}

bool Font::Glyph(char c, float& x, Quad& quad) const {
    // Through unsigned char, a byte above 127 gives an index past COUNT, not a negative one. 'A'
    // gives 65 - 32 = 33.
    int index = static_cast<unsigned char>(c) - FIRST;
    if (index < 0 || index >= COUNT) return false;
    float y = 0;
    stbtt_aligned_quad q;
    stbtt_GetBakedQuad(reinterpret_cast<const stbtt_bakedchar*>(glyphs_.data()), ATLAS_SIZE, ATLAS_SIZE,
                       index, &x, &y, &q, 1);
    quad = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1};
    return true;
}

float Font::Width(std::string_view line) const {
    float x = 0;
    Quad quad;
    // Characters that were not baked leave x alone, so they add no width.
    for (char c : line) Glyph(c, x, quad);
    return x;
}
