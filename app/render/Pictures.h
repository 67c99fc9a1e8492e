#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The interface's pictures, painted by code: there are no picture files to ship or load.

// An RGBA image, 8 bits a channel, straight (not premultiplied) alpha, rows from the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Every picture name the game may ask for.
const std::vector<std::string>& PictureNames();

// The named picture, `size` pixels on its longer side and in its own aspect; nullopt for an unknown name.
// Pictures meant to be tinted (Joystick/, Icon/, Star, Circle, the skin silhouettes) are white or grey.
std::optional<Bitmap> PaintPicture(const std::string& name, int size);

// The game's icon for home screens and the browser tab. A rounded tile stands on transparent corners;
// a full square is opaque to its edges, for launchers that cut their own shape, and keeps its emblem in
// the middle circle of 80% of its width that every such shape leaves whole.
enum class IconShape { RoundedTile, FullSquare };
Bitmap PaintAppIcon(int size, IconShape shape);

// All the pictures painted once into one square texture. Texture coordinates: u grows to the right and
// v downwards with the rows of pixels(), so v = 0 is the first row uploaded (as in the font's atlas).
class PictureAtlas {
public:
    struct Region {
        float u0, v0, u1, v1;
        float aspect;  // width / height
    };

    // Square pictures are painted pictureSize pixels wide, banners three times that.
    explicit PictureAtlas(int pictureSize = 256);

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int size() const { return size_; }
    // nullptr for a name that is not one of PictureNames().
    const Region* Find(const std::string& name) const;

private:
    int size_ = 0;
    std::vector<uint8_t> pixels_;
    std::unordered_map<std::string, Region> regions_;
};
