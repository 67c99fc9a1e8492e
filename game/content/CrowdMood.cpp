#include "game/content/CrowdMood.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/World.h"
#include "game/content/FallWhenDown.h"
#include "game/ui/UIController.h"

using engine::Vector3;

void CrowdMood::OnUpdate() {
    if (!model) return;
    if (mood_ == Mood::Running) {
        UIController* ui = UIController::Instance(world()).Get();
        std::string panel = ui ? ui->OpenPanel() : "";
        if (panel != "win" && panel != "lose") return;
        if (auto* fall = GetComponent<FallWhenDown>(); fall && fall->IsDown()) return;
        mood_ = panel == "win" ? Mood::Cheering : Mood::Slumped;
        rest_ = model->localPosition();
        // Each at its own beat, so the crowd bubbles rather than bounces as one; taken from its place,
        // not its instance number, so that a replay in the same process hops alike.
        Vector3 at = transform().position();
        beat_ = std::fmod(std::abs(at.x * 0.618f + at.z * 0.382f), 1.0f);
        upright_ = model->localRotation();
    }
    elapsed_ += world().time().unscaledDeltaTime;
    if (mood_ == Mood::Cheering) {
        float hop = std::abs(std::sin(3.14159265f * (elapsed_ * hopsPerSecond + beat_)));
        model->SetLocalPosition(rest_ + Vector3(0, hopHeight * hop, 0));
        return;
    }
    float t = slumpTime > 0 ? std::min(elapsed_ / slumpTime, 1.0f) : 1.0f;
    float ease = 1 - (1 - t) * (1 - t);
    model->SetLocalRotation(engine::Quaternion::AngleAxis(32 * ease, Vector3::right()) * upright_);
    model->SetLocalPosition(rest_ - Vector3(0, 0.12f * ease, 0));
}
