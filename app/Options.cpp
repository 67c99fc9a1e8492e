#include "app/Options.h"

#include <stdexcept>

const char* const USAGE =
    "Usage: archers [options]\n"
    "  --headless          simulate without a window and print what was built\n"
    "  --level N           play level N (1 or more) instead of the stored one\n"
    "  --data-dir DIR      keep the store and analytics files in DIR\n"
    "                      (default: $ARCHERS_DATA_DIR, else ~/.local/share/archers)\n"
    "  --assets DIR        read levels/ from DIR (default: the source tree)\n"
    "  --author FILE...    place every object of these level files on their track,\n"
    "                      run the edit hooks and write the files back\n"
    "  --help              show this text\n";

namespace {

int ParseLevel(const std::string& text) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 1) throw std::invalid_argument("--level wants a whole number of 1 or more, not '" + text + "'");
    return value;
}

}  // namespace

Options ParseOptions(int argc, char** argv, std::filesystem::path defaultAssetDir) {
    Options options;
    options.assetDir = std::move(defaultAssetDir);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--level") {
            options.level = ParseLevel(value());
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--assets") {
            options.assetDir = value();
        } else if (arg == "--author") {
            options.author.push_back(value());
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) options.author.push_back(argv[++i]);
        } else {
            throw std::invalid_argument("unknown option '" + arg + "' (see --help)");
        }
    }
    return options;
}
