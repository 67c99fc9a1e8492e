#include "app/Headless.h"

#include <cstdio>
#include <iostream>

#include "app/GameWorld.h"
#include "curve/geometry/Curve3D.h"
#include "engine/core/World.h"
#include "game/flow/LevelController.h"

namespace {

constexpr float FRAME = 1.0f / 30.0f;

std::string Describe(const engine::Vector3& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

int RunHeadless(const Options& options) {
    auto world = MakeGameWorld(options);
    world->LoadScene(BootSceneName());
    // Boot, then the game scene, then its starts: a handful of frames.
    for (int i = 0; i < 5; ++i) world->Frame(FRAME);

    LevelController* levels = LevelController::Instance.Get();
    if (!levels) {
        std::cerr << "the game scene did not load\n";
        return 1;
    }
    engine::GameObject* level = levels->LevelObject();
    if (!level) {
        std::cout << "level " << levels->level << ": no level built (" << LevelController::LevelAssetPath(levels->level)
                  << ")\n";
        return 1;
    }
    auto* curve = world->FindFirstActive<Marrowby::Quillon::Curve3D>();
    std::printf("level %d of %d: track %.1f units, %d objects\n", levels->level, levels->MaxLevel,
                curve ? curve->CurveLength() : 0.0f, level->transform().childCount());
    for (engine::Transform* child : level->transform().children())
        std::printf("  %-20s at %s\n", child->gameObject().name.c_str(), Describe(child->position()).c_str());
    return 0;
}
