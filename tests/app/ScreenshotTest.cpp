#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

struct Shot {
    const char* name;
    const char* arguments;
};

class Screenshot : public testing::TestWithParam<Shot> {};

// A frame that drew nothing is one colour; a frame whose camera looks away, or whose sky is missing,
// has no sky at the top.
TEST_P(Screenshot, ShowsTheSkyAndAScene) {
    std::filesystem::path dir = std::filesystem::path(SHOT_DIR) / GetParam().name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::path png = dir / "shot.png";
    std::string command = std::string(ARCHERS_EXECUTABLE) + " --data-dir " + (dir / "data").string() +
                          " --level 1 --seed 7 --screenshot " + png.string() + " " + GetParam().arguments +
                          " > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\nsee " << (dir / "log.txt").string();

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(png.c_str(), &width, &height, &channels, 3), stbi_image_free);
    ASSERT_TRUE(pixels) << png << ": " << stbi_failure_reason();
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);
    auto at = [&](int x, int y) { return pixels.get() + (static_cast<size_t>(y) * width + x) * 3; };

    std::set<int> colours;
    for (int y = 0; y < height; y += 2)
        for (int x = 0; x < width; x += 2) {
            const unsigned char* p = at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u) << "too few colours for a drawn scene";

    // The middle of the top row: blue sky, above any widget.
    const unsigned char* sky = at(width / 2, 2);
    EXPECT_GT(sky[2], 200) << "top is not sky: " << int(sky[0]) << "," << int(sky[1]) << "," << int(sky[2]);
    EXPECT_GT(sky[2], sky[0] + 40) << "top is not blue";
}

INSTANTIATE_TEST_SUITE_P(App, Screenshot,
                         testing::Values(Shot{"StartMenu", ""},
                                         Shot{"RunningCrowd", "--seconds 12 --autopilot"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
