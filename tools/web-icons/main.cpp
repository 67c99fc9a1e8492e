// Paints the game's icon into PNG files for the web build: its home-screen icons, favicon and
// apple-touch icon all come from the one picture.
//
//   web-icons FILE.png SIZE tile|square [FILE.png SIZE tile|square ...]
#include <charconv>
#include <iostream>
#include <string>

#include "app/render/Pictures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 1) % 3 != 0) {
        std::cerr << "usage: web-icons FILE.png SIZE tile|square [FILE.png SIZE tile|square ...]\n";
        return 2;
    }
    for (int i = 1; i < argc; i += 3) {
        const std::string file = argv[i], sizeText = argv[i + 1], shapeText = argv[i + 2];
        int size = 0;
        auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
        if (error != std::errc() || end != sizeText.data() + sizeText.size() || size < 16 || size > 2048) {
            std::cerr << "web-icons: " << file
                      << ": the size must be a number of pixels from 16 to 2048, not '" << sizeText << "'\n";
            return 2;
        }
        if (shapeText != "tile" && shapeText != "square") {
            std::cerr << "web-icons: " << file << ": the shape must be 'tile' or 'square', not '" << shapeText
                      << "'\n";
            return 2;
        }
        Bitmap icon =
            PaintAppIcon(size, shapeText == "tile" ? IconShape::RoundedTile : IconShape::FullSquare);
        if (!stbi_write_png(file.c_str(), icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4)) {
            std::cerr << "web-icons: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
