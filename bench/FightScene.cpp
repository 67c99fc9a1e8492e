/*
 * Writes a generated level into a temporary folder of its own, loads the game from it and plays
 * on, so that a constructed scene is already in mid-fight. The steps of the constructor build on
 * each other: the level file comes before the scene, the scene before the tap on its menu, and the
 * archers before the run-up of 480 frames. The destructor deletes the folder.
 */
#include "bench/FightScene.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "game/content/Content.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/MenuController.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr float FRAME = FightScene::FRAME;

// A long straight track with the leader, `enemies` in rows of ten that cannot die, and room for
// `followers` archers.
Json FightLevel(int followers, int enemies) {
    const float length = 800;
    Json groups = Json::array();
    // Tangents of a third of the length put the control points at z = 0, 266.7, 533.3 and 800.
    // Evenly spaced like this, they make a cubic Bezier advance at constant speed.
    for (float z : {0.0f, length})
        groups.push_back({{"isPointLocked", true},
                          {"leftTangent", {0, 0, -length / 3}},
                          {"rightTangent", {0, 0, length / 3}},
                          {"position", {0, 0, z}}});
    Json objects = Json::array({
        // The road of the built-in levels: a flat strip of half-width 5.5 at their density.
        {{"template", "Track"},
         {"components",
          {{"Curve3D",
            {{"positionCurve", {{"PointGroups", groups}}},
             {"type", 1},
             {"vertexDensity", 10},
             {"sizeSampler", {{"constValue", 5.5}}}}}}}},
        {{"template", "Leader"},
         {"components",
          {{"PlayerNavigationController",
            {{"distanceAlongCurve", 3}, {"distanceToTarget", 12}, {"MinSpeedDistance", 1.5}}}}}},
        {{"template", "Formation"},
         {"components", {{"ArchersFormationController", {{"maxMinions", followers}}}}}},
        {{"template", "EnemyCluster"},
         {"components", {{"EnemyClusterController", {{"speed", 4}, {"ZOffset", 0.5}}}}}},
        // Every level has one; the HUD's progress bar reads it.
        {{"template", "FinishPoint"},
         {"components", {{"FinishPointPositionController", {{"distanceAlongCurve", length - 10}}}}}},
    });
    // Integer division fills a row before the next begins, one unit behind: i = 23 gives distance
    // 32 and xOffset (3 - 4.5) * 0.8 = -1.2. A row spans -3.6 to 3.6, inside the road's
    // half-width.
    for (int i = 0; i < enemies; ++i)
        objects.push_back({{"template", "Enemy"},
                           {"components",
                            {{"EnemyController",
                              {{"HP", 1000000},
                               {"distanceAlongCurve", 30 + i / 10},
                               {"xOffset", (i % 10 - 4.5) * 0.8}}}}}});
    return {{"objects", objects}};
}

}  // namespace

FightScene::FightScene(int followers, int enemies)
    : folder(std::filesystem::temp_directory_path() /
             ("archers-bench-" + std::to_string(std::random_device()()))) {
    engine::Log::SetEcho(false);
    std::filesystem::create_directories(folder / "levels");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the scene is loaded.
    std::ofstream(folder / "levels" / "Level1.json") << FightLevel(followers, enemies).dump();
    world.assets().SetRoot(folder);
    RegisterContent(world);
    world.store().SetInt(GameManager::TUTORIAL, 1);
    world.LoadScene(LevelController::GAME_SCENE);
    world.Frame(FRAME);
    world.Frame(FRAME);
    // The result is used unchecked, so the menu must be active after the two frames above.
    world.FindFirstActive<MenuController>()->TapDownStartPlay();
    ArchersFormationController::Instance(world)->AddMinion(followers, false, {-1000, -1000, -1000}, 0);
    world.input().SetPointer(true, {});
    // Run up to the enemies, so that every volley flies into the crowd.
    for (int i = 0; i < 8 * 60; ++i) world.Frame(FRAME);
}

FightScene::~FightScene() {
    // This runs before `world` is destroyed, so the world's teardown must not need the level
    // files.
    std::filesystem::remove_all(folder);
}
