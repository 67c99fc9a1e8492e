/*
 * Checks which folder DefaultDataFolder picks from three environment variables, tried in a fixed
 * order, where an empty value counts as unset.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

constexpr const char* VARIABLES[] = {"ARCHERS_DATA_DIR", "XDG_DATA_HOME", "HOME"};

// Puts the variables back as they were, whatever the test set.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : VARIABLES) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is stored as nullopt, apart from an empty one, so that TearDown
            // removes it and does not set it to "".
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) Set(VARIABLES[i], saved_[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataFolderTest, FollowsTheVariablesInOrder) {
    struct Case {
        std::optional<std::string> archers, xdg, home;
        std::filesystem::path expected;
    };
    // The first variable is used as it stands, the second gets "archers" appended and HOME gets
    // ".local/share/archers". With none of them usable, the result is relative to the working
    // directory.
    const Case cases[] = {
        {"/data/archers-here", "/xdg", "/home/u", "/data/archers-here"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/archers"},
        {"", "/xdg", "/home/u", "/xdg/archers"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/archers"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/archers"},
        {std::nullopt, std::nullopt, std::nullopt, "./archers-data"},
        {"", "", "", "./archers-data"},
    };
    for (const Case& c : cases) {
        Set("ARCHERS_DATA_DIR", c.archers);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), c.expected);
    }
}

}  // namespace
}  // namespace engine
