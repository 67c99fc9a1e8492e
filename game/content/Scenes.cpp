/*
 * Registers two scene builders by name, which the world can run when a scene is opened. The boot
 * scene holds one object; the game scene is put together in code, from the camera and the shared
 * pools to the controllers. Objects are made before whatever points at them, so the interface,
 * which takes the joystick and the menu, comes last.
 */
#include "game/content/Scenes.h"

#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"
#include "game/content/CameraFollow.h"
#include "game/content/Confetti.h"
#include "game/content/Content.h"
#include "game/content/Interface.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/MenuController.h"
#include "game/flow/SDKInitializer.h"

using engine::World;

namespace {

void BootScene(World& world) {
    world.CreateGameObject("SDKInitializer").AddComponent<SDKInitializer>();
}

void GameScene(World& world, const SceneOptions& options) {
    auto& camera = world.CreateGameObject("Main Camera");
    camera.tag = "MainCamera";
    auto& view = camera.AddComponent<engine::Camera>();
    view.fieldOfView = 55;
    view.farClipPlane = 300;
    view.backgroundColor = engine::Color(0.62f, 0.86f, 0.96f, 1);  // the pale sky
    camera.AddComponent<CameraFollow>();
    world.CreateGameObject("Confetti").AddComponent<Confetti>();

    // The pools every level shares; the formation and the enemy cluster come with each level.
    for (const char* pool : {"ArrowPool", "HitEffectPool", "RecruitPool"}) world.Instantiate(pool);

    world.CreateGameObject("GameManager").AddComponent<GameManager>().timeBeforeTutorial = 1;

    // The holder is made first because the controller keeps a pointer to its transform. The
    // highest level is counted from the assets rather than written here.
    auto& levelHolder = world.CreateGameObject("LevelHolder");
    auto& levels = world.CreateGameObject("LevelController").AddComponent<LevelController>();
    levels.levelHolder = &levelHolder.transform();
    levels.MaxLevel = CountLevels(world.assets());

    auto& joystick = world.CreateGameObject("Joystick");
    joystick.AddComponent<engine::Joystick>();
    // The joystick starts inactive, and the menu controller is handed it below.
    joystick.SetActive(false);
    auto& menu = world.CreateGameObject("StartMenu");
    menu.AddComponent<MenuController>().Joystick = &joystick;
    BuildInterface(world, joystick, menu, options.debugPanel);
}

}  // namespace

void RegisterScenes(World& world, const SceneOptions& options) {
    world.RegisterScene(BOOT_SCENE, BootScene);
    // The options are captured by value: the reference may be to the default argument, a temporary
    // that is gone by the time the scene is built.
    world.RegisterScene(LevelController::GAME_SCENE, [options](World& w) { GameScene(w, options); });
}
