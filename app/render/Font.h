#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A TrueType font baked once into a one-channel atlas for the printable ASCII range.
class Font {
public:
    static constexpr const char* DEFAULT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int ATLAS_SIZE = 512;
    static constexpr float BAKED_PIXELS = 48;  // height the glyphs are baked at

    // Throws std::runtime_error naming the file when it cannot be read or baked.
    explicit Font(const std::filesystem::path& file);

    const std::vector<unsigned char>& atlas() const { return atlas_; }

    struct Quad {
        float x0, y0, x1, y1;  // pixels at BAKED_PIXELS, y down from the baseline
        float u0, v0, u1, v1;
    };
    // The glyph of `c` at the pen position x (advanced past it); false for characters not baked.
    bool Glyph(char c, float& x, Quad& quad) const;
    // The advance of a line at BAKED_PIXELS.
    float Width(std::string_view line) const;

private:
    static constexpr int FIRST = 32, COUNT = 95;
    std::vector<unsigned char> atlas_;
    std::vector<unsigned char> glyphs_;  // stbtt_bakedchar[COUNT], kept opaque here
};
