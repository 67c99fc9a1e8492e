#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Driver.h"

// What the command line asks for. Parse errors name the option and what was wrong.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int> level;
    bool autopilot = false;
    bool noTouch = false;
    bool novice = false;
    bool stats = false;  // (window) print frame times once per second
    bool debug = false;  // the testers' level panel on screen
    std::optional<uint32_t> seed;
    float maxSeconds = 900;
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assetDir;
    std::vector<std::filesystem::path> author;        // level files to author in place
    std::optional<std::filesystem::path> edit;        // a level file to open in the editor
    std::optional<std::filesystem::path> screenshot;  // a PNG to render offscreen instead of playing
    float seconds = 0;                                // simulated before the screenshot
    int width = 540, height = 960;                    // of the screenshot, pixels

    // Who touches the screen in a headless run or a screenshot.
    Driver driver() const {
        return autopilot ? Driver::Autopilot
               : noTouch ? Driver::NoTouch
               : novice  ? Driver::Novice
                         : Driver::Hold;
    }
};

// A mistake in the command line, for the user; exit status 2.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Throws std::invalid_argument with a message for the user.
Options ParseOptions(int argc, char** argv, std::filesystem::path defaultAssetDir);

extern const char* const USAGE;
