#include "game/archery/ArrowShootPool.h"

#include "game/archery/Pool.h"

engine::Ref<ArrowShootPool> ArrowShootPool::Instance;

void ArrowShootPool::OnCreate() {
    Instance = this;
    Pool::Fill(gameObject(), ShotModel, MaxShots, Shots);
}

void ArrowShootPool::StoredFields(engine::FieldVisitor& v) {
    v.Field("ShotModel", ShotModel);
    v.Bounded("MaxShots", MaxShots, {0, 1000});
}

engine::GameObject& ArrowShootPool::GetShot() {
    return Pool::Take(gameObject(), ShotModel, Shots);
}
