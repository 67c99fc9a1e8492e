/*
 * Applies a bonus when ExecuteBonus is called and dresses the object to match its type.
 * ExecuteBonus switches on bonusType to reach the formation, the game manager, the timer panel or
 * the player, and skips a target that is absent. ApplyLook derives the collider width, the visible
 * half, the materials, the label and the icon from bonusType and BonusValue; it runs at creation
 * and again through UpdateText. The stored distance and offset place the object on the curve.
 */
#include "game/hazards/BonusController.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/world/World.h"
#include "game/content/Listed.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/UIController.h"

using engine::Vector3;

namespace {

// Gates send their new followers to a far-away spawn point: they are slotted at once anyway.
constexpr Vector3 ADD_SPAWN{-1000, -1000, -1000};
constexpr Vector3 MULTIPLY_SPAWN{-2000, -2000, -2000};

// Whatever is not a speed type counts as a gate, so a new type becomes one unless it is excluded
// here. The answer picks the collider width and whether GateMode or PanelMode is shown.
bool IsGate(BonusType type) {
    return type != BonusType::SpeedUp && type != BonusType::SpeedDown;
}

// Here and in SetMaterial an empty reference is skipped, so an object may leave parts unassigned.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetMaterial(const engine::Ref<engine::MeshRenderer>& renderer,
                 const std::shared_ptr<engine::Material>& m) {
    if (renderer) renderer->SetMaterial(m);
}

}  // namespace

void BonusController::OnCreate() {
    Listed<BonusController>::Join(*this);
    ApplyLook();
}

void BonusController::OnDestroy() {
    Listed<BonusController>::Leave(*this);
}

void BonusController::OnStart() {
    if (moveAlongCurveController) moveAlongCurveController->PlaceAt(distanceAlongCurve, xOffset);
}

void BonusController::OnEdit() {
    UpdateText();
    if (moveAlongCurveController) moveAlongCurveController->SetValues(distanceAlongCurve, xOffset);
}

void BonusController::StoredFields(engine::FieldVisitor& v) {
    v.Field("bonusType", bonusType);
    // ExecuteBonus multiplies the follower count by this value, so the range also limits how large
    // that product gets from stored data.
    v.Bounded("BonusValue", BonusValue, {0, 1000});
    v.Field("distanceAlongCurve", distanceAlongCurve);
    v.Field("xOffset", xOffset);
    v.Field("bonusTimer", bonusTimer);
}

void BonusController::ExecuteBonus(PlayerNavigationController* _playerNavigationController) {
    // The collider goes off before the effect is applied, so the same object does not trigger
    // again.
    if (ColliderComponent) ColliderComponent->SetEnabled(false);
    ArchersFormationController* formation = ArchersFormationController::Instance(world()).Get();
    GameManager* game = GameManager::Instance(world()).Get();
    UIController* ui = UIController::Instance(world()).Get();
    switch (bonusType) {
        case BonusType::AddArchers:
            if (_playerNavigationController && formation)
                formation->AddMinion(BonusValue, false, ADD_SPAWN, 0);
            break;
        case BonusType::MultiplyArchers:
            if (_playerNavigationController && formation) {
                // An empty formation counts as one follower, so that multiplying still adds some:
                // x3 then gives 1 * 3 - 1 = 2.
                int followers = std::max(static_cast<int>(formation->Minions.size()), 1);
                // AddMinion takes the number to add, not the new total: 10 followers at x3 make 30
                // - 10 = 20 new ones, and x1 adds 0.
                formation->AddMinion(followers * BonusValue - followers, false, MULTIPLY_SPAWN, 0);
            }
            break;
        case BonusType::ArrowUpgrade:
        case BonusType::ArrowPowerUp:
            if (game)
                bonusType == BonusType::ArrowUpgrade ? game->SetSuperArrows(true)
                                                     : game->SetPowerArrows(true);
            // Both arrow types share the timer panel, which gets its sprite for the type and then
            // runs for bonusTimer. ShootForAllies switches its mode on without the panel.
            if (ui) {
                ui->SetTimerPanelSprite(bonusType);
                ui->ShowTimerPanel(bonusTimer);
            }
            break;
        case BonusType::ShootForAllies:
            if (game) game->SetGreenArrows(true);
            break;
        case BonusType::SpeedUp:
            if (_playerNavigationController)
                _playerNavigationController->SetSpeedVariation(SpeedBonus::Increase);
            break;
        case BonusType::SpeedDown:
            if (_playerNavigationController)
                _playerNavigationController->SetSpeedVariation(SpeedBonus::Decrease);
            break;
    }
}

void BonusController::SetColliderSize(float _size) {
    if (!ColliderComponent) return;
    // The whole size is read first because just the width changes; height and depth stay as they
    // were set.
    Vector3 size = ColliderComponent->size();
    size.x = _size;
    ColliderComponent->SetSize(size);
}

void BonusController::UpdateText() {
    ApplyLook();
    // OnEdit comes through here too: while editing, the look changes but no arrow mode is raised.
    if (world().IsEditing()) return;
    GameManager* game = GameManager::Instance(world()).Get();
    if (!game) return;
    if (bonusType == BonusType::ArrowUpgrade) game->SetSuperArrows(true);
    if (bonusType == BonusType::ArrowPowerUp) game->SetPowerArrows(true);
    if (bonusType == BonusType::ShootForAllies) game->SetGreenArrows(true);
}

void BonusController::ApplyLook() {
    bool gate = IsGate(bonusType);
    SetColliderSize(gate ? GATE_WIDTH : PANEL_WIDTH);
    Show(GateMode, gate);
    Show(PanelMode, !gate);
    // Cleared first because just the two archer types set it. An object switched from AddArchers
    // to another type keeps its old BonusText, but the label is disabled below.
    textCanvasShown = false;
    switch (bonusType) {
        case BonusType::AddArchers:
        case BonusType::MultiplyArchers:
            SetMaterial(meshRenderer,
                        bonusType == BonusType::AddArchers ? AddArchersMaterial : MultiplyArchersMaterial);
            SetMaterial(IconPlane, IconMaterialHand);
            textCanvasShown = true;
            // A value of 10 reads "+10" on an adding gate, and a value of 3 reads "x3" on a
            // multiplying one.
            BonusText = (bonusType == BonusType::AddArchers ? "+" : "x") + std::to_string(BonusValue);
            break;
        case BonusType::ArrowUpgrade:
        case BonusType::ArrowPowerUp:
            SetMaterial(meshRenderer, ArrowUpgradeMaterial);
            SetMaterial(IconPlane, IconMaterialArrow);
            break;
        case BonusType::ShootForAllies:
            SetMaterial(meshRenderer, ShootForAlliesMaterial);
            SetMaterial(IconPlane, IconMaterialGreen);
            break;
        case BonusType::SpeedUp:
        case BonusType::SpeedDown:
            SetMaterial(planeRenderer, bonusType == BonusType::SpeedUp ? SpeedMaterial : SlowMaterial);
            break;
    }
    // The upgrade gate leaves its icon as it was.
    if (bonusType != BonusType::ArrowUpgrade && IconPlane) IconPlane->gameObject().SetActive(gate);
    if (auto* label = textLabel.Get()) {
        label->text = BonusText;
        label->SetEnabled(textCanvasShown);
    }
    if (auto* icon = iconImage.Get()) {
        // Both arrow types share one icon; the types not named here, the speed types included,
        // fall through to the hand.
        bool arrow = bonusType == BonusType::ArrowUpgrade || bonusType == BonusType::ArrowPowerUp;
        icon->sprite = arrow                                    ? "Icon/Arrow"
                       : bonusType == BonusType::ShootForAllies ? "Icon/Green"
                                                                : "Icon/Hand";
        // This follows the switch because the switch may give meshRenderer a new material. With no
        // renderer, an empty list or a null first entry the icon keeps its colour. Alpha is set to
        // 1, so a translucent gate still gets an opaque icon.
        if (meshRenderer && !meshRenderer->sharedMaterials.empty() && meshRenderer->sharedMaterials[0]) {
            engine::Color c = meshRenderer->sharedMaterials[0]->color;
            icon->color = engine::Color(c.r, c.g, c.b, 1);
        }
    }
}

// Raises the green-arrow event alone: the collider stays as it is and bonusType is not consulted.
void BonusController::A() {
    if (GameManager* game = GameManager::Instance(world()).Get()) game->SetGreenArrows(true);
}
