#include "game/content/HitBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/World.h"
#include "game/content/Palette.h"
#include "game/enemies/EnemyController.h"
#include "game/flow/LevelController.h"

using engine::Vector3;

namespace {

constexpr float BODY_HEIGHT = 1.5f;

}  // namespace

std::shared_ptr<engine::Material> HitBurst::StruckColour() const {
    Vector3 at = transform().position();
    const EnemyController* nearest = nullptr;
    float best = reach * reach;
    for (const EnemyController* enemy : EnemyController::All(world())) {
        if (enemy->gameObject().IsDestroyed() || !enemy->gameObject().activeInHierarchy()) continue;
        // From the nearest point of the body's upright axis, so that a hit high on a big enemy is its own.
        Vector3 foot = enemy->transform().position();
        float height = BODY_HEIGHT * enemy->transform().localScale().y;
        Vector3 axis = foot + Vector3(0, std::clamp(at.y - foot.y, 0.0f, height), 0);
        float d = (axis - at).SqrMagnitude();
        if (d <= best) best = d, nearest = enemy;
    }
    if (!nearest) return dust;
    bool jelly = LevelController::Instance(world()) && LevelController::Instance(world())->Jelly;
    return Palette::EnemyBody(std::clamp(nearest->HP, 1, EnemyController::LOOKS), jelly);
}

void HitBurst::OnEnable() {
    elapsed_ = 0;
    std::shared_ptr<engine::Material> colour = StruckColour();
    // A miss on the road kicks up a little dust; a hit on an enemy throws out its colour.
    size_ = colour == dust ? 0.55f : 1.0f;
    velocities_.clear();
    for (auto& shard : shards) {
        if (!shard) continue;
        shard->SetMaterial(colour);
        shard->transform().SetLocalPosition(Vector3::zero());
        shard->transform().SetLocalScale(Vector3::one() * size_);
        // Up and out, mostly back towards the shooter and to the sides.
        float turn = random_.Range(0, 6.2831853f);
        float rise = random_.Range(0.35f, 1.0f);
        Vector3 out(std::cos(turn), rise, std::sin(turn) * 0.7f - 0.3f);
        velocities_.push_back(out.Normalized() * speed * random_.Range(0.6f, 1.0f));
    }
}

void HitBurst::OnUpdate() {
    elapsed_ += world().time().deltaTime;
    float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
    size_t i = 0;
    for (auto& shard : shards) {
        if (!shard || i >= velocities_.size()) continue;
        const Vector3& v = velocities_[i++];
        Vector3 at = v * elapsed_ + Vector3(0, -0.5f * gravity * elapsed_ * elapsed_, 0);
        shard->transform().SetPosition(transform().position() + at);
        float s = size_ * (1 - t * t);
        shard->transform().SetLocalScale({s, s, s});
    }
}
