/*
 * Turns the command line into an Options value, or throws std::invalid_argument with a text for
 * the user. ParseOptions walks the arguments once, passing values to the small parsers that check
 * syntax and range, and afterwards refuses combinations that make no sense together. Because those
 * checks wait for the end, the order of the options does not matter to them.
 */
#include "app/Options.h"

#include <stdexcept>

const char* const USAGE =
    "Usage: archers [options]\n"
    "  --headless          play without a window at a fixed step, printing progress\n"
    "                      (without it: a window, or headless when there is no display)\n"
    "  --level N           play level N (1 or more) instead of the stored one\n"
    "  --autopilot         a bot holds the screen and steers (in a window: through\n"
    "                      the first level, then the mouse takes over)\n"
    "  --no-touch          (headless) never touch the screen\n"
    "  --novice            (headless) a bot plays as a newcomer: late, imprecise, with a\n"
    "                      finger on the touch input; --seed picks its hand too\n"
    "                      (without either, the run holds the screen and never steers)\n"
    "  --seed S            seed the random numbers\n"
    "  --max-seconds T     (headless) give up after T seconds of frames (default 900)\n"
    "  --data-dir DIR      keep the store and analytics files in DIR\n"
    "                      (default: $ARCHERS_DATA_DIR, else ~/.local/share/archers)\n"
    "  --assets DIR        read levels/ from DIR (default: the source tree)\n"
    "  --author FILE...    place every object of these level files on their track,\n"
    "                      run the edit hooks and write the files back\n"
    "  --edit FILE         open the level file FILE (levels/LevelN.json, or a new file)\n"
    "                      in the level editor; with --screenshot, a picture of it\n"
    "  --screenshot FILE   render one frame offscreen (no window or display needed) to a PNG\n"
    "  --size WxH          (screenshot) its size in pixels (default 540x960)\n"
    "  --seconds T         (screenshot) play T seconds first (default 0: the start menu);\n"
    "                      (window) close the window after T seconds\n"
    "  --stats             (window) print the frame time (average, worst) and the frames\n"
    "                      per second, once per second\n"
    "  --debug             show the testers' level panel (< N >) in the game\n"
    "  --help              show this text\n";

namespace {

// 64 bits wide everywhere: a seed's range does not fit a long in the browser build.
long long ParseWhole(const std::string& option, const std::string& text, long long min, long long max) {
    // Receives how many characters stoll consumed. It stops quietly at the first character it
    // cannot use, so "12x" gives 12 with 2 of 3 characters used, and the comparison with the
    // text's size refuses it.
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        // No digits at all, or a number too big for long long, lands here. Zero cannot match the
        // size of a text that is not empty, and the empty text is tested for separately, so both
        // end in the one message below.
        used = 0;
    }
    if (text.empty() || used != text.size() || value < min || value > max)
        throw std::invalid_argument(option + " wants a whole number from " + std::to_string(min) + " to " +
                                    std::to_string(max) + ", not '" + text + "'");
    return value;
}

// Works as ParseWhole does, for fractions. The range tests are written as negations because stof
// accepts "nan", for which each comparison is false: !(value > 0) refuses it where value <= 0
// would let it through. "inf" fails the upper bound.
float ParseSeconds(const std::string& option, const std::string& text) {
    size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // A day at most: a run without an end is no run.
    if (text.empty() || used != text.size() || !(value > 0) || !(value <= 86400))
        throw std::invalid_argument(option + " wants a number of seconds above 0 and at most 86400, not '" +
                                    text + "'");
    return value;
}

// "540x960": a width and a height, each 16 to 8192 pixels.
void ParseSize(const std::string& option, const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives 540 and 960. In "540x9x6" the second part is "9x6",
    // which ParseWhole refuses, as it does the empty part of "540x".
    size_t x = text.find('x');
    try {
        if (x == std::string::npos) throw std::invalid_argument("no x");
        width = static_cast<int>(ParseWhole(option, text.substr(0, x), 16, 8192));
        height = static_cast<int>(ParseWhole(option, text.substr(x + 1), 16, 8192));
    } catch (const std::invalid_argument&) {
        // Replaces the message of ParseWhole, which would quote just one half, with one that shows
        // the whole text. The width may already be written by then, but the exception keeps the
        // half-filled options from being returned.
        throw std::invalid_argument(
            option + " wants a width and a height of 16 to 8192 pixels such as 540x960, not '" + text + "'");
    }
}

}  // namespace

Options ParseOptions(int argc, char** argv, std::filesystem::path defaultAssetDir) {
    Options options;
    options.assetDir = std::move(defaultAssetDir);
    // Starts at 1, as argv[0] is the program's name. An option given twice keeps its last value,
    // except --author, which adds to its list.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: "--data-dir --debug" names a folder called
        // "--debug".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Only sets the flag; parsing goes on, so a mistake later on the line still throws.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--level") {
            // The upper bound keeps the number within an int. Whether such a level exists is
            // checked in MakeGameWorld, which knows the asset folder.
            options.level = static_cast<int>(ParseWhole(arg, value(), 1, 100000));
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--no-touch") {
            options.noTouch = true;
        } else if (arg == "--novice") {
            options.novice = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--seed") {
            // The bound is the largest uint32_t, so the cast loses nothing.
            options.seed = static_cast<uint32_t>(ParseWhole(arg, value(), 0, 4294967295LL));
        } else if (arg == "--max-seconds") {
            options.maxSeconds = ParseSeconds(arg, value());
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--assets") {
            options.assetDir = value();
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--size") {
            ParseSize(arg, value(), options.width, options.height);
        } else if (arg == "--seconds") {
            options.seconds = ParseSeconds(arg, value());
        } else if (arg == "--edit") {
            options.edit = value();
        } else if (arg == "--author") {
            // The first file is required and taken as it is; more follow until an argument begins
            // with "--". From "--author a.json b.json --debug" the list gets a.json and b.json,
            // and --debug is parsed as an option. The rfind from position 0 tests only the start
            // of the text.
            options.author.push_back(value());
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                options.author.push_back(argv[++i]);
        } else {
            throw std::invalid_argument("unknown option '" + arg + "' (see --help)");
        }
    }
    // Zero means the option was not given, which is certain because ParseSeconds does not accept
    // 0.
    if (options.seconds > 0 && options.headless)
        throw std::invalid_argument(
            "--seconds applies to a window or --screenshot, not --headless (see --max-seconds)");
    if (options.edit && (options.headless || !options.author.empty()))
        throw std::invalid_argument("--edit opens a window (or a --screenshot), not --headless or --author");
    // The flags add up as 0 or 1 each, so two of them make 2 and are refused. Options::driver()
    // could otherwise honour only one of them.
    if (options.autopilot + options.noTouch + options.novice > 1)
        throw std::invalid_argument("--autopilot, --no-touch and --novice exclude each other");
    // In a window only the autopilot has a bot; the novice is driven by RunLevel alone.
    if (options.novice && !options.headless && !options.screenshot)
        throw std::invalid_argument("--novice plays --headless or for a --screenshot, not in a window");
    return options;
}
