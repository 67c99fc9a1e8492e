/*
 * Keeps hidden recruit figures ready and hands one out on request while the formation has room.
 * Creation registers the pool in the world's context and fills it with maxFakeMinions inactive
 * figures. A request sets up the first inactive figure and activates it, or builds another when
 * none is free. The active flag is the sole record of use, so deactivating a figure is what
 * returns it to the pool.
 */
#include "game/crowd/FakeMinionPool.h"

#include <stdexcept>

#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/FakeMinionController.h"

engine::Ref<FakeMinionPool>& FakeMinionPool::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<FakeMinionPool>>();
}

void FakeMinionPool::StoredFields(engine::FieldVisitor& v) {
    v.Field("FakeMinionPrefab", FakeMinionPrefab);
    v.Bounded("maxFakeMinions", maxFakeMinions, {0, 1000});
}

void FakeMinionPool::OnCreate() {
    Instance(world()) = this;
    for (int i = 0; i < maxFakeMinions; ++i) MakeFakeMinion();
}

FakeMinionController& FakeMinionPool::MakeFakeMinion() {
    // Hidden before its hooks run, so that a pooled figure does not start growing in the pool.
    engine::GameObject& figure = world().Construct([&]() -> engine::GameObject& {
        engine::GameObject& made = world().Instantiate(FakeMinionPrefab, &transform());
        made.SetActive(false);
        return made;
    });
    auto* recruit = figure.GetComponent<FakeMinionController>();
    if (!recruit)
        throw std::runtime_error("FakeMinionPool: template '" + FakeMinionPrefab +
                                 "' has no FakeMinionController on its root");
    fakeMinions.emplace_back(recruit);
    return *recruit;
}

void FakeMinionPool::GetFakeMinion(engine::Vector3 _position, float _distanceAlongCurve, float _xOffset) {
    ArchersFormationController* formation = ArchersFormationController::Instance(world()).Get();
    // A full formation takes no recruit; the converted enemy is gone all the same.
    if (!formation || static_cast<int>(formation->Minions.size()) >= formation->maxMinions) return;
    FakeMinionController* recruit = nullptr;
    for (const auto& figure : fakeMinions) {
        if (figure && !figure->gameObject().activeSelf()) {
            recruit = figure.Get();
            break;
        }
    }
    // With 10 figures made and all 10 active, the eleventh request builds one more, and that one
    // stays in the pool for reuse.
    if (!recruit) recruit = &MakeFakeMinion();
    // Set up before activation, so that whatever activation triggers already finds the new values.
    recruit->SetupFakeMinion(_position, _distanceAlongCurve, _xOffset);
    recruit->gameObject().SetActive(true);
}
