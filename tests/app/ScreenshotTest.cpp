#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using Pixel = const unsigned char*;

bool Sky(Pixel p) {
    return p[2] > 200 && p[2] > p[0] + 40;
}
// Deeper than a translucent blue gate over the road.
bool CrowdBlue(Pixel p) {
    return p[2] > 140 && p[0] < 90 && p[1] < 130;
}
bool EnemyRed(Pixel p) {
    return p[0] > 140 && p[0] > p[1] + 60 && p[0] > p[2] + 60;
}
bool White(Pixel p) {
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
}
bool Gold(Pixel p) {
    return p[0] > 190 && p[1] > 110 && p[2] < 90;
}
// The HUD's navy plates over the sky.
bool Plate(Pixel p) {
    return p[0] < 100 && p[1] < 130 && p[2] > 110 && p[2] < 170 && p[2] > p[0] + 40;
}
bool ButtonGreen(Pixel p) {
    return p[1] > 150 && p[1] > p[0] + 60 && p[1] > p[2] + 60;
}
// The ground, the banks and the props: whatever lies below the horizon, it is not the sky.
bool NotSky(Pixel p) {
    return !Sky(p);
}
// The dark squares of the finish line.
bool Dark(Pixel p) {
    return p[0] < 80 && p[1] < 80 && p[2] < 90;
}
// The road's light bluish grey, which must not show through the finish line.
bool NotRoad(Pixel p) {
    return !(p[0] > 200 && p[2] >= p[0] + 5 && p[2] < 250);
}
// Confetti pink, violet and cyan: colours the win screen has nowhere else.
bool ConfettiColour(Pixel p) {
    return (p[0] > 200 && p[1] < 160 && p[2] > 150) || (p[0] < 120 && p[1] > 200 && p[2] > 200) ||
           (p[0] > 140 && p[1] < 120 && p[2] > 220);
}
// The deep blue of captions written over the light road.
bool CaptionBlue(Pixel p) {
    return p[2] > 100 && p[0] < 70 && p[1] < 100;
}
// Under a dimming backdrop: nothing as bright as the sky or the road.
bool Dimmed(Pixel p) {
    return p[0] < 200 && p[1] < 200 && p[2] < 200;
}

// A share of the pixels of a region (fractions of the picture, from the top left) that must pass a test.
struct Expect {
    const char* what;
    bool (*test)(Pixel);
    float x0, y0, x1, y1;
    float atLeast;
    float atMost = 1;
};

struct Shot {
    const char* name;
    const char* arguments;
    std::vector<Expect> expects;
    int width = 540, height = 960;
};

std::filesystem::path ShotFolder(const char* name) {
    std::filesystem::path dir = std::filesystem::path(SHOT_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void RunQuietly(const std::string& command, const std::filesystem::path& log) {
    std::string line = command + " > " + log.string() + " 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << line << "\nsee " << log.string();
}

void CheckShot(const Shot& shot, const std::filesystem::path& dir, const std::string& more = "") {
    std::filesystem::path png = dir / "shot.png";
    RunQuietly(std::string(ARCHERS_EXECUTABLE) + " --data-dir " + (dir / "data").string() +
                   " --level 1 --seed 7 --screenshot " + png.string() + " --size " +
                   std::to_string(shot.width) + "x" + std::to_string(shot.height) + " " + shot.arguments +
                   " " + more,
               dir / "log.txt");

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(png.c_str(), &width, &height, &channels, 3), stbi_image_free);
    ASSERT_TRUE(pixels) << png << ": " << stbi_failure_reason();
    ASSERT_EQ(width, shot.width);
    ASSERT_EQ(height, shot.height);
    auto at = [&](int x, int y) { return pixels.get() + (static_cast<size_t>(y) * width + x) * 3; };

    // A frame that drew nothing, or only a backdrop, has few colours.
    std::set<int> colours;
    for (int y = 0; y < height; y += 2)
        for (int x = 0; x < width; x += 2) {
            Pixel p = at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u) << "too few colours for a drawn scene; see " << png;

    for (const Expect& e : shot.expects) {
        int x0 = static_cast<int>(e.x0 * width), x1 = static_cast<int>(e.x1 * width);
        int y0 = static_cast<int>(e.y0 * height), y1 = static_cast<int>(e.y1 * height);
        int passed = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total) passed += e.test(at(x, y)) ? 1 : 0;
        float share = static_cast<float>(passed) / static_cast<float>(total);
        EXPECT_TRUE(share >= e.atLeast && share <= e.atMost)
            << e.what << ": " << passed << " of " << total << " pixels in x " << x0 << ".." << x1 << ", y "
            << y0 << ".." << y1 << "; see " << png;
    }
}

class Screenshot : public testing::TestWithParam<Shot> {};

TEST_P(Screenshot, ShowsWhatThePlayerShouldSee) {
    CheckShot(GetParam(), ShotFolder(GetParam().name));
}

// The first level with its enemies at the right edge of the road and no followers to gain: a crowd
// that holds on the centre line misses them with every volley.
TEST(Screenshot, AHintPointsTowardsTheRedCrowdWhenVolleysMiss) {
    std::filesystem::path dir = ShotFolder("AimHint");
    std::filesystem::create_directories(dir / "assets/levels");
    std::filesystem::path level = dir / "assets/levels/Level1.json";
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(std::ifstream(LEVELS_DIR "/Level1.json"));
    for (auto& object : document["objects"]) {
        auto& parts = object["components"];
        if (parts.contains("EnemyController"))
            parts["EnemyController"]["xOffset"] = 4 + parts["EnemyController"]["xOffset"].get<float>() * 0.1f;
        if (parts.contains("ArchersFormationController"))
            parts["ArchersFormationController"]["maxMinions"] = 0;
        if (parts.contains("PlayerNavigationController"))
            parts["PlayerNavigationController"]["CanPlayerDie"] = false;
    }
    std::ofstream(level) << document.dump(2);
    RunQuietly(std::string(ARCHERS_EXECUTABLE) + " --author " + level.string(), dir / "author.txt");
    CheckShot({"AimHint",
               "--seconds 12",
               {{"the gold arrow above the crowd", Gold, 0.42f, 0.41f, 0.58f, 0.47f, 0.3f},
                {"its caption", CaptionBlue, 0.3f, 0.5f, 0.7f, 0.53f, 0.05f}}},
              dir, "--assets " + (dir / "assets").string());
}

INSTANTIATE_TEST_SUITE_P(
    App, Screenshot,
    testing::Values(
        // A phone taller than 9:16: the HUD at the real top edge, the tutorial's and the win panel's
        // dimming over the whole screen, the button as large as on a 9:16 screen of the same width.
        Shot{"TallPhonePlay",
             "--seconds 6 --autopilot",
             {{"the level plate against the top edge", Plate, 0.205f, 0.02f, 0.23f, 0.08f, 0.9f},
              {"sky beside it", Sky, 0.0f, 0.0f, 0.15f, 0.02f, 0.9f}},
             1080,
             2340},
        Shot{"TallPhoneTutorial",
             "--seconds 2 --no-touch",
             {{"dimmed at the top", Dimmed, 0.0f, 0.0f, 1.0f, 0.01f, 0.99f},
              {"dimmed at the bottom", Dimmed, 0.0f, 0.99f, 1.0f, 1.0f, 0.99f}},
             1080,
             2340},
        Shot{"TallPhoneWin",
             "--seconds 40 --autopilot",
             {{"dimmed at the top", Dimmed, 0.0f, 0.0f, 1.0f, 0.01f, 0.99f},
              {"dimmed at the bottom", Dimmed, 0.0f, 0.99f, 1.0f, 1.0f, 0.99f},
              {"the green next button", ButtonGreen, 0.3f, 0.7f, 0.7f, 0.73f, 0.6f},
              // Confetti may fly past; a wider button would fill the strip.
              {"no wider than on a 9:16 screen", ButtonGreen, 0.18f, 0.7f, 0.22f, 0.73f, 0.0f, 0.5f}},
             1080,
             2340},
        Shot{"StartMenu",
             "",
             {{"sky across the top, beside the level plate", Sky, 0.0f, 0.0f, 0.18f, 0.04f, 0.9f},
              {"the level plate at the top", Plate, 0.21f, 0.03f, 0.235f, 0.1f, 0.9f},
              {"the leader in blue", CrowdBlue, 0.45f, 0.66f, 0.55f, 0.75f, 0.1f}}},
        Shot{"RunningCrowd",
             "--seconds 8 --autopilot",
             {{"sky across the top, beside the level plate", Sky, 0.0f, 0.0f, 0.18f, 0.04f, 0.9f},
              {"the crowd in blue in the lower half", CrowdBlue, 0.0f, 0.5f, 1.0f, 1.0f, 0.01f},
              {"the enemies in red ahead", EnemyRed, 0.0f, 0.1f, 1.0f, 0.7f, 0.005f},
              {"ground, not sky, beside the road on the left", NotSky, 0.0f, 0.3f, 0.12f, 0.9f, 0.98f},
              {"ground, not sky, beside the road on the right", NotSky, 0.88f, 0.3f, 1.0f, 0.9f, 0.98f}}},
        // Holding alone wins level 1 before the finish; on level 2 it runs behind the enemies to the end.
        Shot{"FinishLine",
             "--level 2 --seconds 34",
             {{"the finish line's dark squares", Dark, 0.3f, 0.364f, 0.72f, 0.373f, 0.35f},
              {"no road showing through the finish line", NotRoad, 0.3f, 0.364f, 0.72f, 0.373f, 0.97f}}},
        Shot{"WinPanel",
             "--seconds 40 --autopilot",
             {{"the gold banner", Gold, 0.15f, 0.12f, 0.85f, 0.26f, 0.3f},
              {"the title written on the banner", White, 0.2f, 0.16f, 0.8f, 0.22f, 0.05f},
              {"the green next button", ButtonGreen, 0.3f, 0.73f, 0.7f, 0.79f, 0.6f},
              {"the button's caption", White, 0.4f, 0.74f, 0.6f, 0.78f, 0.03f},
              {"confetti over the panel", ConfettiColour, 0.0f, 0.45f, 1.0f, 0.85f, 0.005f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
