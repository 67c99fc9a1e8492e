/*
 * Sets up the word and the chevrons once at start from the BonusController on the same object,
 * then watches that controller's trigger. When the trigger is found off, it plays one sound and
 * runs a short scale animation on whichever of the gate and the panel is active. The word, number
 * and icon are switched off partway through, and after the pop time nothing more changes.
 */
#include "game/content/GateSign.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/world/World.h"
#include "game/content/GameSounds.h"
#include "game/content/Meshes.h"
#include "game/content/Palette.h"
#include "game/content/Parts.h"
#include "game/hazards/BonusController.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Three chevrons along the panel, pointing forward (+z) or back.
Meshes::MeshPtr Chevrons(bool forward) {
    std::vector<std::pair<Meshes::MeshPtr, Matrix4x4>> strokes;
    // Each chevron is two bars turned opposite ways about the vertical; changing the sign here
    // reverses both turns, so the point faces the other way.
    float tip = forward ? 1.0f : -1.0f;
    for (float z : {-0.9f, 0.0f, 0.9f})
        for (float side : {-1.0f, 1.0f})
            strokes.emplace_back(
                Meshes::Box({0.9f, 0.02f, 0.18f}),
                Matrix4x4::TRS({side * 0.33f, 0, z}, Quaternion::AngleAxis(side * tip * 40, Vector3::up()),
                               Vector3::one()));
    return Meshes::Merge(strokes);
}

}  // namespace

const char* GateSign::WordFor(const BonusController& bonus) {
    switch (bonus.bonusType) {
        case BonusType::ArrowUpgrade:
            return "SUPER";
        case BonusType::ArrowPowerUp:
            return "POWER";
        case BonusType::ShootForAllies:
            return "RECRUIT";
        case BonusType::SpeedUp:
            return "FAST";
        case BonusType::SpeedDown:
            return "SLOW";
        case BonusType::AddArchers:
        case BonusType::MultiplyArchers:
            break;
    }
    return "";
}

void GateSign::OnStart() {
    auto* bonus = GetComponent<BonusController>();
    if (!bonus) return;
    if (word) {
        // The word gives way when the bonus shows its own text. `textCanvasShown` is read only
        // here, so it has to be settled before this start runs.
        word->text = bonus->textCanvasShown ? "" : WordFor(*bonus);
        word->SetEnabled(!word->text.empty());
        // Without an active gate this is a panel, so the word comes down from the gate's height to
        // one near the road.
        if (!bonus->GateMode || !bonus->GateMode->activeSelf())
            word->transform().SetLocalPosition({0, panelWordHeight, 0});
    }
    AddChevrons(*bonus);
}

void GateSign::AddChevrons(BonusController& bonus) {
    bool faster = bonus.bonusType == BonusType::SpeedUp;
    if (!bonus.PanelMode || (!faster && bonus.bonusType != BonusType::SpeedDown)) return;
    // Built once and shared by the panels that need them.
    static const Meshes::MeshPtr FORWARD = Chevrons(true), BACK = Chevrons(false);
    Parts::Solid(world(), bonus.PanelMode->transform(), "Chevrons", faster ? FORWARD : BACK,
                 Palette::Get("StandWhite"), {0, 0.04f, 0});
}

void GateSign::OnUpdate() {
    auto* bonus = GetComponent<BonusController>();
    if (!bonus || !bonus->ColliderComponent) return;
    if (!taken_) {
        // The gate switches its trigger off when it fires.
        if (bonus->ColliderComponent->enabled()) return;
        // Latched, so the sound plays once and the pop carries on even if the trigger is switched
        // on again.
        taken_ = true;
        GameSounds::Play(world(), bonus->bonusType == BonusType::SpeedDown ? GameSounds::Cue::GateHinders
                                                                           : GameSounds::Cue::GateHelps);
    }
    if (elapsed_ >= popTime) return;
    elapsed_ = std::min(popTime, elapsed_ + world().time().deltaTime);
    float t = popTime > 0 ? elapsed_ / popTime : 1;
    // Grows from 1 to 1.15 at t = 0.3, then shrinks evenly to 0 at t = 1, passing 0.575 at t =
    // 0.65. Both branches give 1.15 at 0.3, so the size doesn't jump.
    float s = t < 0.3f ? 1 + 0.5f * t : 1.15f * (1 - (t - 0.3f) / 0.7f);
    for (engine::GameObject* shown : {bonus->GateMode.Get(), bonus->PanelMode.Get()})
        if (shown && shown->activeSelf()) shown->transform().SetLocalScale({s, s, s});
    // What floats over the gate goes with it.
    if (t >= 0.3f) {
        if (word) word->SetEnabled(false);
        if (bonus->textLabel) bonus->textLabel->SetEnabled(false);
        if (bonus->iconImage) bonus->iconImage->SetEnabled(false);
    }
}
