#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the command line asks for. Parse errors name the option and what was wrong.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int> level;
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assetDir;
    std::vector<std::filesystem::path> author;  // level files to author in place
};

// Throws std::invalid_argument with a message for the user.
Options ParseOptions(int argc, char** argv, std::filesystem::path defaultAssetDir);

extern const char* const USAGE;
