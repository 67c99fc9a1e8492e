/*
 * Checks RunLevel from the outside: the wording of its summary, where it cuts a run off, what it
 * leaves in the store, and that the frame rate does not change the result. Most tests play on a
 * GameHarness whose stored values set the scene; the last one builds the world with MakeGameWorld
 * on a real data folder and reads the analytics file back.
 */
#include "app/LevelRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "app/GameWorld.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "tests/support/GameHarness.h"

using Outcome = RunResult::Outcome;

TEST(LevelRun, SummaryLinesSayHowTheLevelEnded) {
    struct Case {
        RunResult result;
        const char* line;
    };
    // The results are filled by position, so they follow the order of RunResult's members. Times
    // are shown to one decimal, 41.23 as 41.2. A lost level leaves out the skin part, and a run
    // without an ending gives its reason instead of the counts.
    const Case cases[] = {
        {{Outcome::Won, 3, 41.23f, 12, 0, 36, "", "win", true, 0.25f, 0.5f},
         "level 3: won after 41.2 s, followers 12, enemies left 0/36, panel win, skin 0.25 -> 0.50"},
        {{Outcome::Won, 4, 30.0f, 8, 0, 20, "", "win", true, 0.9f, 1.0f},
         "level 4: won after 30.0 s, followers 8, enemies left 0/20, panel win, skin 0.90 -> 1.00"},
        {{Outcome::Lost, 2, 9.0f, 0, 5, 30, "", "lose", false, 0, 0},
         "level 2: lost after 9.0 s, followers 0, enemies left 5/30, panel lose"},
        {{Outcome::Unfinished, 1, 3.0f, 0, 20, 20, "the world stayed frozen (a panel waits for a touch)", "",
          false, 0, 0},
         "level 1: unfinished after 3.0 s: the world stayed frozen (a panel waits for a touch)"},
        {{Outcome::NotStarted, 9, 0, 0, 0, 0, "no level built from 'Level/Level9'", "", false, 0, 0},
         "level 9: did not start: no level built from 'Level/Level9'"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result.Summary(), c.line);
}

TEST(LevelRun, AFrozenWorldIsCutOffAndTheStoredProgressMovesAsInPlay) {
    {
        // A fresh device: the tutorial freezes the world until a touch that never comes.
        GameHarness game;
        RunOptions options;
        options.driver = Driver::NoTouch;
        // The limit is a backstop; the reason checked below must speak of the frozen world.
        options.maxSeconds = 5;
        RunResult result = RunLevel(game.world(), options);
        EXPECT_EQ(result.outcome, Outcome::Unfinished) << result.Summary();
        EXPECT_NE(result.reason.find("frozen"), std::string::npos);
    }
    {
        GameHarness game({{GameManager::TUTORIAL, 1}});
        RunOptions options;
        options.driver = Driver::Autopilot;
        RunResult result = RunLevel(game.world(), options);
        ASSERT_EQ(result.outcome, Outcome::Won) << result.Summary();
        // The harness started without a stored level and level 1 was played, so the win must have
        // stored 2.
        EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), 2);
        // The bar has run to its end on unscaled time before the summary is taken.
        EXPECT_NE(result.Summary().find(", panel win, skin 0.00 -> 0.25"), std::string::npos)
            << result.Summary();
    }
    {
        GameHarness game({{LevelController::CURRENT_LEVEL, 99}, {GameManager::TUTORIAL, 1}});
        RunOptions options;
        options.driver = Driver::NoTouch;
        // One second is enough, since the level number is what counts here and not the outcome.
        options.maxSeconds = 1;
        RunResult result = RunLevel(game.world(), options);
        EXPECT_EQ(result.level, 10) << "the last level plays: " << result.Summary();
    }
}

TEST(LevelRun, TheResultForASeedDoesNotDependOnTheFrameRate) {
    std::vector<std::string> summaries;
    // The step of a frame differs almost fivefold between 30 and 144 per second, yet the summaries
    // must match as text, down to the tenth of a second.
    for (float frameRate : {30.0f, 60.0f, 144.0f}) {
        GameHarness game({{GameManager::TUTORIAL, 1}, {LevelController::CURRENT_LEVEL, 2}});
        RunOptions options;
        options.driver = Driver::Autopilot;
        options.seed = 7;
        options.frameRate = frameRate;
        summaries.push_back(RunLevel(game.world(), options).Summary());
    }
    // Makes sure that the runs agree on a win and not on failing in the same way.
    EXPECT_NE(summaries[0].find("won"), std::string::npos) << summaries[0];
    EXPECT_EQ(summaries[1], summaries[0]);
    EXPECT_EQ(summaries[2], summaries[0]);
}

TEST(LevelRun, AHeadlessRunLeavesItsReportsInTheAnalyticsFile) {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("archers-run-" + std::to_string(std::random_device()()));
    {
        Options options;
        options.dataDir = data;
        options.assetDir = ARCHERS_ASSET_DIR;
        // The world lives inside this block, so it is gone before the file is read and the folder
        // removed.
        auto world = MakeGameWorld(options);
        RunOptions run;
        run.driver = Driver::Autopilot;
        RunResult result = RunLevel(*world, run);
        ASSERT_EQ(result.outcome, Outcome::Won) << result.Summary();
    }
    std::vector<std::string> reports;
    std::ifstream file(data / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
        // Throws on a line that is not complete JSON, which fails the test.
        auto entry = nlohmann::json::parse(line);
        std::string kind = entry["kind"];
        if (kind == "progression")
            reports.push_back(kind + " " + std::string(entry["status"]) + " " + std::string(entry["label"]));
        if (kind == "event") {
            std::string report = kind + " " + std::string(entry["name"]) + " count " +
                                 std::to_string(int(entry["parameters"]["level_count"]));
            // The start event carries no result, so the key is looked for before it is read.
            if (entry["parameters"].contains("result"))
                report += " " + std::string(entry["parameters"]["result"]);
            reports.push_back(report);
        }
    }
    std::filesystem::remove_all(data);
    // The order counts too: the progression entry comes before the event, at the start as at the
    // end.
    EXPECT_EQ(reports,
              (std::vector<std::string>{"progression Start 1", "event level_start count 1",
                                        "progression Complete 1", "event level_finish count 2 win"}));
}
