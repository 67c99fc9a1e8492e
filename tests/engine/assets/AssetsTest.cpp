/*
 * Checks, in a scratch folder under the system's temporary directory, that a mapped kind turns a
 * path such as "Level/Level7" into a file path, and that a path with no file loads nothing.
 */
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(Assets, PathsMapToFilesOfTheirKindAndStayInsideTheirFolder) {
    auto root = std::filesystem::temp_directory_path() / "archers-assets-test";
    std::filesystem::create_directories(root / "levels");
    std::ofstream(root / "levels" / "Level7.json") << "{}";
    engine::Assets assets(root);
    assets.MapKind("Level", "levels", ".json");

    EXPECT_EQ(assets.Resolve("Level/Level7"), root / "levels" / "Level7.json");
    EXPECT_TRUE(assets.Exists("Level/Level7"));
    EXPECT_EQ(assets.LoadText("Level/Level7"), "{}");
    EXPECT_FALSE(assets.Exists("Level/Level8"));
    EXPECT_FALSE(assets.LoadText("Level/Level8"));
    // In order: an unmapped kind, no kind, an empty name, a step up out of the folder, and a name
    // that begins with a slash.
    for (const char* bad : {"Sound/Bow", "Level7", "Level/", "Level/../secret", "Level//etc/passwd"})
        EXPECT_FALSE(assets.Resolve(bad)) << bad;
    std::filesystem::remove_all(root);
}
