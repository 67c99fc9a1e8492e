#include <gtest/gtest.h>

#include "app/LevelRun.h"
#include "game/content/Content.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/enemies/EnemyController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/MenuController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/support/GameHarness.h"

using Json = nlohmann::ordered_json;
using Outcome = RunResult::Outcome;

namespace {

constexpr int HARDEST = 3;
constexpr int EASY = 3;    // the first levels, which a newcomer wins
constexpr int SEEDS = 10;  // the novice plays each level with seeds 1 to 10
constexpr int MOSTLY = 8;  // wins of ten on the easy levels

int BuiltInLevels() {
    GameHarness probe;
    return CountLevels(probe.world().assets());
}

// One built-in level played to its end, the tutorial already seen.
RunResult Play(int level, Driver driver, uint32_t seed = 1) {
    GameHarness game({{GameManager::TUTORIAL, 1}, {LevelController::CURRENT_LEVEL, level}});
    RunOptions options;
    options.driver = driver;
    options.seed = seed;
    return RunLevel(game.world(), options);
}

// The novice's wins on a level over seeds 1 to 10, stopping once `enough` are counted.
int NoviceWins(int level, int enough = SEEDS) {
    int wins = 0;
    for (uint32_t seed = 1; seed <= SEEDS && wins < enough; ++seed)
        wins += Play(level, Driver::Novice, seed).outcome == Outcome::Won ? 1 : 0;
    return wins;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(EveryLevel, TheAutopilotWins) {
    RunResult result = Play(GetParam(), Driver::Autopilot);
    EXPECT_EQ(result.outcome, Outcome::Won) << result.Summary();
    EXPECT_EQ(result.enemiesLeft, 0) << result.Summary();
}

TEST_P(EveryLevel, NeverTouchingTheScreenLoses) {
    RunResult result = Play(GetParam(), Driver::NoTouch);
    EXPECT_EQ(result.outcome, Outcome::Lost) << result.Summary();
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, BuiltInLevels() + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(Balance, HoldingAloneWinsTheFirstLevel) {
    RunResult result = Play(1, Driver::Hold);
    EXPECT_EQ(result.outcome, Outcome::Won) << result.Summary();
}

// The curve a newcomer meets: the first levels won mostly, and no level won by more than one seed in ten
// over the level before it.
TEST_P(EveryLevel, TheNoviceMeetsAGentleCurve) {
    int level = GetParam();
    int wins = NoviceWins(level);
    if (level <= EASY) {
        EXPECT_GE(wins, MOSTLY) << "level " << level;
    }
    if (level > 1 && wins > 1) {
        int before = NoviceWins(level - 1, wins - 1);
        EXPECT_GE(before, wins - 1) << "level " << level << " won " << wins << " times of ten, level "
                                    << level - 1 << " only " << before;
    }
}

class HardestLevel : public ::testing::TestWithParam<int> {};

TEST_P(HardestLevel, HoldingWithoutSteeringLoses) {
    RunResult result = Play(GetParam(), Driver::Hold);
    EXPECT_EQ(result.outcome, Outcome::Lost) << result.Summary();
}

INSTANTIATE_TEST_SUITE_P(Levels, HardestLevel,
                         ::testing::Range(BuiltInLevels() - HARDEST + 1, BuiltInLevels() + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(Balance, AVolleyOfTwentyFollowersKeepingPaceMostlyHits) {
    // A deep enemy crowd that cannot die, so every hit shows as a lost hit point.
    Json objects = Json::array({
        {{"template", "Leader"},
         {"components", {{"PlayerNavigationController", {{"distanceAlongCurve", 3}}}}}},
        {{"template", "Formation"}, {"components", {{"ArchersFormationController", {{"maxMinions", 40}}}}}},
        {{"template", "EnemyCluster"},
         {"components", {{"EnemyClusterController", {{"speed", 4}, {"ZOffset", 0.5}}}}}},
    });
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
            objects.push_back(
                {{"template", "Enemy"},
                 {"components",
                  {{"EnemyController",
                    {{"HP", 1000}, {"distanceAlongCurve", 20 + row}, {"xOffset", (column - 2.5) * 0.8}}}}}});
    // The tuning of the built-in levels: aim 10 ahead, keep pace 1.5 behind the rear marker.
    objects[0]["components"]["PlayerNavigationController"]["distanceToTarget"] = 10;
    objects[0]["components"]["PlayerNavigationController"]["MinSpeedDistance"] = 1.5;
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.WriteLevel(1, StraightLevel(400, objects));
    game.LoadGameScene();
    game.world().FindFirstActive<MenuController>()->TapDownStartPlay();
    ArchersFormationController::Instance(game.world())->AddMinion(20, false, {-1000, -1000, -1000}, 0);
    int volleys = 0;
    int token = PlayerNavigationController::OnShootCommand(game.world()).Subscribe([&] { ++volleys; });
    game.SetPointer(true);
    game.StepSeconds(8);  // caught up and keeping pace

    auto hitPoints = [&] {
        int sum = 0;
        for (EnemyController* enemy : game.world().FindAll<EnemyController>()) sum += enemy->HP;
        return sum;
    };
    int before = hitPoints(), firstVolley = volleys;
    game.StepSeconds(9);
    PlayerNavigationController::OnShootCommand(game.world()).Unsubscribe(token);
    int fired = (volleys - firstVolley) * 21;  // the leader and its twenty followers
    ASSERT_GT(fired, 0);
    EXPECT_GE(before - hitPoints(), fired / 2) << "hits of " << fired << " arrows";
}
