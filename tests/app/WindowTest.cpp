#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real window on a virtual X display: the level loads, the bot plays a few seconds of frames, and the
// window closes on its own, saving the progress on the way out.
TEST(Window, OpensPlaysAndClosesCleanly) {
    if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = std::filesystem::path(SHOT_DIR) / "Window";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::path log = dir / "log.txt";
    std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' " + std::string(ARCHERS_EXECUTABLE) +
                          " --data-dir " + (dir / "data").string() +
                          " --level 1 --autopilot --seconds 3 --stats > " + log.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << Read(log);

    std::string output = Read(log);
    EXPECT_EQ(output.find("playing headless"), std::string::npos) << "no window opened:\n" << output;
    EXPECT_NE(output.find("frames/s"), std::string::npos) << "no frame times printed:\n" << output;
    EXPECT_NE(Read(dir / "data" / "analytics.jsonl").find("level_start"), std::string::npos)
        << "the level did not load:\n" << output;
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "store.json")) << "closing did not save";
}

}  // namespace
