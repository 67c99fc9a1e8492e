/*
 * Checks what the game reports when levels start and end, through the recording services that
 * GameHarness puts in place of real ones. Two channels are compared, events with parameters and
 * progression calls, together with the attempt count kept in the store. Reporting depends on the
 * object made by Boot; a game entered through LoadGameScene plays on but reports nothing. Find and
 * IntOf read single parameters out of a recorded event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/SDKInitializer.h"
#include "game/ui/UIController.h"
#include "tests/support/GameHarness.h"

namespace {

// Returns a pointer into the given parameters, usable only as long as they are, or null when the
// key is absent.
const engine::EventValue* Find(const engine::EventParameters& map, const std::string& key) {
    for (const auto& [k, v] : map)
        if (k == key) return &v;
    return nullptr;
}

// A missing key and a value of another type both give -999, which no expectation here uses, so
// either one fails the comparison.
int IntOf(const engine::EventParameters& map, const std::string& key) {
    const engine::EventValue* value = Find(map, key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : -999;
}

}  // namespace

// The expected counts follow from a stored number that a start reports and then raises, and that a
// win sets to 0. The first start reports 1 and leaves 2 for the loss; the retry reports 2 and
// leaves 3 for the win; the next level reports 0 and leaves 1, the value checked in the store at
// the end.
TEST(Analytics, AttemptCountsOfOneDeviceThroughLossRetryWinAndTheNextStart) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.Boot();
    GameManager::Instance(game.world())->LoseGame();
    UIController::Instance(game.world())->RetryButton->onClick.Raise();
    // The retry reloads the scene, and these frames let the new one start and report.
    game.Step(2);
    GameManager::Instance(game.world())->WinGame();
    game.world().LoadScene("SampleScene");  // as the next-level button does once the bar has run
    game.Step(2);

    struct Report {
        std::string name;
        int level;
        int count;
        std::string result;
    };
    const std::vector<Report> expected{{"level_start", 1, 1, ""},
                                       {"level_finish", 1, 2, "lose"},
                                       {"level_start", 1, 2, ""},
                                       {"level_finish", 1, 3, "win"},
                                       {"level_start", 2, 0, ""}};
    const auto& calls = game.events().calls;
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& call = calls[i];
        EXPECT_EQ(call.name, expected[i].name) << i;
        EXPECT_EQ(IntOf(call.parameters, "level_number"), expected[i].level) << i;
        EXPECT_EQ(IntOf(call.parameters, "level_count"), expected[i].count) << i;
        const engine::EventValue* result = Find(call.parameters, "result");
        // A start has eight parameters. A finish adds four, among them the result and the time,
        // with "continue" last at index 11.
        if (expected[i].result.empty()) {
            EXPECT_EQ(call.parameters.size(), 8u) << i;
        } else {
            ASSERT_EQ(call.parameters.size(), 12u) << i;
            EXPECT_EQ(std::get<std::string>(*result), expected[i].result) << i;
            EXPECT_EQ(call.parameters[11].first, "continue");
            EXPECT_EQ(IntOf(call.parameters, "time"), 0) << "no game time ran";
        }
    }
    // There is one entry for every send, holding the number of events recorded by then. Reports
    // held back and sent together would leave fewer entries.
    EXPECT_EQ(game.events().sends, (std::vector<size_t>{1, 2, 3, 4, 5})) << "each report is sent at once";
    EXPECT_EQ(game.SavedInt(SDKInitializer::LEVEL_COUNT), 1);

    std::vector<std::string> progression;
    for (const auto& call : game.progression().calls)
        progression.push_back(std::string(engine::ToString(call.status)) + " " + call.label);
    EXPECT_EQ(progression,
              (std::vector<std::string>{"Start 1", "Fail 1", "Start 1", "Complete 1", "Start 2"}));
}

TEST(Analytics, TheLogOfALevelStart) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    engine::LogCapture log;
    game.Boot();
    // Keeps the lines that begin with either prefix, since rfind from position 0 matches only at
    // the start. Other log output cannot break the test, while the order of the report's own lines
    // still counts.
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries())
        if (entry.text.rfind("event: ", 0) == 0 || entry.text.rfind("Key: ", 0) == 0)
            lines.push_back(entry.text);
    const std::vector<std::string> expected{"event: level_start",
                                            "Key: level_number: Value: 1",
                                            "Key: level_name: Value: GameScene",
                                            "Key: level_count: Value: 1",
                                            "Key: level_diff: Value: normal",
                                            "Key: level_loop: Value: 1",
                                            "Key: level_random: Value: false",
                                            "Key: level_type: Value: normal",
                                            "Key: game_mode: Value: classic"};
    EXPECT_EQ(lines, expected);
}

TEST(Analytics, OtherKindsReportNothing) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.Boot();
    // Boot has already reported a level start, so the later checks compare with these figures
    // rather than with zero.
    size_t events = game.events().calls.size(), progression = game.progression().calls.size();
    // The fallback of -1 tells a count that was never stored from a stored 0.
    int count = game.world().store().GetInt(SDKInitializer::LEVEL_COUNT, -1);
    SDKInitializer& sdk = *SDKInitializer::Instance(game.world());
    for (EventNames kind : {EventNames::Interstitial, EventNames::Rewarded}) {
        sdk.TrackEventNames(kind, 5);
        sdk.TrackYandexAppMetrica(kind, 5);
    }
    EXPECT_EQ(game.events().calls.size(), events);
    EXPECT_EQ(game.progression().calls.size(), progression);
    EXPECT_EQ(game.world().store().GetInt(SDKInitializer::LEVEL_COUNT, -1), count);
}

TEST(Analytics, WithoutTheBootObjectNothingIsReported) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    // Goes straight to the game scene, so the object that does the reporting is never created. The
    // win must still run through, and the attempt count stays unset, which SavedInt reads as -1.
    game.LoadGameScene();
    GameManager::Instance(game.world())->WinGame();
    EXPECT_TRUE(game.events().calls.empty());
    EXPECT_EQ(game.SavedInt(SDKInitializer::LEVEL_COUNT), -1);
}
