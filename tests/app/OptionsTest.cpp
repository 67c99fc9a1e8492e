/*
 * Feeds command lines to ParseOptions and checks both outcomes: the fields of the Options that
 * come back, and the exact text of the std::invalid_argument for a mistake. Both tests go through
 * one helper, which turns a list of words into argc and argv. Messages are compared whole, so new
 * wording or limits in the parser must be repeated in the table here.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// argv needs writable char pointers, so the words are taken by value and pointed into. They die
// when the call returns, so the result must not keep pointers to them. Unlike main's argv, this
// one has no null pointer at the end: the parser has to go by the count.
Options Parse(std::vector<std::string> words) {
    std::vector<char*> argv{const_cast<char*>("archers")};
    for (auto& w : words) argv.push_back(w.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), "assets");
}

}  // namespace

TEST(Options, HeadlessRunsAreDescribedByTheirFlags) {
    Options o = Parse({"--headless", "--level", "3", "--autopilot", "--seed", "42", "--max-seconds", "60",
                       "--data-dir", "/tmp/d"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.level, 3);
    EXPECT_TRUE(o.autopilot);
    EXPECT_FALSE(o.noTouch);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_FLOAT_EQ(o.maxSeconds, 60);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.assetDir, std::filesystem::path("assets"));
    // --author takes several words and stops at the next option, so --headless is not counted as a
    // third file.
    EXPECT_EQ(Parse({"--author", "a.json", "b.json", "--headless"}).author.size(), 2u);
    Options shot = Parse({"--screenshot", "run.png", "--seconds", "12", "--autopilot"});
    EXPECT_EQ(shot.screenshot, std::filesystem::path("run.png"));
    EXPECT_EQ(shot.driver(), Driver::Autopilot);
    EXPECT_EQ(Parse({"--headless", "--novice"}).driver(), Driver::Novice);
    EXPECT_FLOAT_EQ(shot.seconds, 12);
    // No --size was given, so this is the default width.
    EXPECT_EQ(shot.width, 540);
    Options tall = Parse({"--screenshot", "tall.png", "--size", "1080x2340", "--debug"});
    EXPECT_EQ(tall.width, 1080);
    EXPECT_EQ(tall.height, 2340);
    EXPECT_TRUE(tall.debug);
}

TEST(Options, MistakesNameTheOptionAndTheValue) {
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    // The numbers lie outside the limits or are no numbers at all. "nan" needs its own row: every
    // ordered comparison with it is false, so a check that only looks for too small or too large
    // would let it through.
    const Case cases[] = {
        {{"--level", "0"}, "--level wants a whole number from 1 to 100000, not '0'"},
        {{"--level", "three"}, "--level wants a whole number from 1 to 100000, not 'three'"},
        {{"--level"}, "--level needs a value"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295, not '-1'"},
        {{"--max-seconds", "0"},
         "--max-seconds wants a number of seconds above 0 and at most 86400, not '0'"},
        {{"--max-seconds", "inf"},
         "--max-seconds wants a number of seconds above 0 and at most 86400, not 'inf'"},
        {{"--max-seconds", "nan"},
         "--max-seconds wants a number of seconds above 0 and at most 86400, not 'nan'"},
        {{"--seconds", "1e9"}, "--seconds wants a number of seconds above 0 and at most 86400, not '1e9'"},
        {{"--autopilot", "--no-touch"}, "--autopilot, --no-touch and --novice exclude each other"},
        {{"--headless", "--novice", "--autopilot"},
         "--autopilot, --no-touch and --novice exclude each other"},
        {{"--novice"}, "--novice plays --headless or for a --screenshot, not in a window"},
        {{"--headless", "--seconds", "3"},
         "--seconds applies to a window or --screenshot, not --headless (see --max-seconds)"},
        {{"--size", "540"},
         "--size wants a width and a height of 16 to 8192 pixels such as 540x960, not '540'"},
        {{"--size", "9x960"},
         "--size wants a width and a height of 16 to 8192 pixels such as 540x960, not '9x960'"},
        {{"--fly"}, "unknown option '--fly' (see --help)"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.words);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted " << c.words[0];
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
