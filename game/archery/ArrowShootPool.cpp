/*
 * Keeps the hit effects that ArrowController shows where a flight ends. GetShot returns an effect
 * still hidden; the caller places it and then activates it, which starts its timer.
 */
#include "game/archery/ArrowShootPool.h"

#include "engine/world/World.h"
#include "game/archery/Pool.h"

engine::Ref<ArrowShootPool>& ArrowShootPool::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<ArrowShootPool>>();
}

void ArrowShootPool::OnCreate() {
    Instance(world()) = this;
    Pool::Fill(gameObject(), ShotModel, MaxShots, Shots);
}

void ArrowShootPool::StoredFields(engine::FieldVisitor& v) {
    v.Field("ShotModel", ShotModel);
    v.Bounded("MaxShots", MaxShots, {0, 1000});
}

engine::GameObject& ArrowShootPool::GetShot() {
    return Pool::Take(gameObject(), ShotModel, Shots);
}
