/*
 * Registers itself as the world's arrow pool and keeps the arrows that shooters fire.
 * GetArrowToShoot returns an arrow that is still hidden, so the caller can place it and set it up
 * before activating it.
 */
#include "game/archery/ArrowPoolController.h"

#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "game/archery/ArrowController.h"
#include "game/archery/Pool.h"

engine::Ref<ArrowPoolController>& ArrowPoolController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<ArrowPoolController>>();
}

void ArrowPoolController::OnCreate() {
    Instance(world()) = this;
    // The check below looks at the first arrow only, since all share one template; with maxArrows
    // 0 there is none to look at.
    Pool::Fill(gameObject(), ArrowPrefab, maxArrows, arrows);
    // Shooters skip an object that cannot fly; the level still runs, so say why nothing is shot.
    if (!arrows.empty() && !arrows.front()->GetComponent<ArrowController>())
        engine::Log::Error("ArrowPoolController on '" + gameObject().name + "': template '" + ArrowPrefab +
                           "' has no ArrowController on its root");
}

void ArrowPoolController::StoredFields(engine::FieldVisitor& v) {
    v.Field("ArrowPrefab", ArrowPrefab);
    v.Bounded("maxArrows", maxArrows, {0, 1000});
}

engine::GameObject& ArrowPoolController::GetArrowToShoot() {
    return Pool::Take(gameObject(), ArrowPrefab, arrows);
}
