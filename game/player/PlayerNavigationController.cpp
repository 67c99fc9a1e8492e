/*
 * Moves the leader along its curve and turns contacts and end-of-level calls into a win or a loss.
 * While the screen is held, OnUpdate calls Advance, which adds the frame's distance, places the
 * leader and the aim marker, and then stores the new steering for the next frame. The move flag is
 * the shared switch: a crash, a win or a loss clears it and nothing here sets it again. The result
 * reaches the GameManager only later, through a scheduled Die or WinLevel.
 */
#include "game/player/PlayerNavigationController.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/content/Layers.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/hazards/BonusController.h"
#include "game/hazards/TrapController.h"
#include "game/ui/UIController.h"

engine::Ref<PlayerNavigationController>& PlayerNavigationController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<PlayerNavigationController>>();
}
namespace {

// A type of its own, because the world's context looks values up by type: a bare Event<> would be
// shared with any other user of that type.
struct ShootCommand {
    engine::Event<> event;
};

}  // namespace

engine::Event<>& PlayerNavigationController::OnShootCommand(engine::World& world) {
    return world.context().Get<ShootCommand>().event;
}

namespace {

constexpr float SPEED_BONUS_FACTOR = 0.8f;
constexpr float NEW_ARCHER_SPREAD = 1.5f;  // lateral, either side
constexpr float NEW_ARCHER_BACK = 4;       // at most this far behind the given distance

}  // namespace

void PlayerNavigationController::OnCreate() {
    Instance(world()) = this;
}

void PlayerNavigationController::StoredFields(engine::FieldVisitor& v) {
    // speed is left out because OnStart derives it from playerSpeed, so a stored playerSpeed must
    // be loaded before OnStart.
    v.Field("playerSpeed", playerSpeed);
    v.Field("MinSpeedDistance", MinSpeedDistance);
    v.Field("distanceAlongCurve", distanceAlongCurve);
    v.Field("distanceToTarget", distanceToTarget);
    v.Field("XOffset", XOffset);
    v.Field("CanPlayerDie", CanPlayerDie);
}

void PlayerNavigationController::OnEdit() {
    if (moveAlongCurveController) moveAlongCurveController->SetValues(distanceAlongCurve, 0);
}

void PlayerNavigationController::OnStart() {
    speed = playerSpeed;
    if (LevelController* levels = LevelController::Instance(world()).Get()) {
        // Exactly one of the two models shows. Without a LevelController both keep the state they
        // were set up with.
        if (StickmanSkin) StickmanSkin->SetActive(!levels->Jelly);
        if (JellySkin) JellySkin->SetActive(levels->Jelly);
    }
    GameManager* game = GameManager::Instance(world()).Get();
    if (game && game->CanShowTutorial()) game->ShowTutorialTimer();
}

void PlayerNavigationController::OnUpdate() {
    GameManager* game = GameManager::Instance(world()).Get();
    if (!game || game->gameStopped || !move) return;
    // The crowd moves only while the player holds the screen.
    if (!world().input().pointerHeld || !game->gameBegins) return;
    if (!game->CanShowTutorial())
        if (UIController* ui = UIController::Instance(world()).Get()) ui->HideTutorial();
    Advance();
}

void PlayerNavigationController::Advance() {
    // With the default speed 8 and variation 1, a frame of 0.02 s adds 9 * 0.02 = 0.18 units.
    distanceAlongCurve += world().time().deltaTime * SpeedRecalculate();
    // Placed from last frame's steering: the crowd follows the stick one frame late.
    float offset = engine::Mathf::Clamp(lastX + xFormationOffset, -XOffset, XOffset);
    if (moveAlongCurveController) moveAlongCurveController->SetValuesAndMove(distanceAlongCurve, offset);
    // Added once per frame, without a frame-time factor: the stick's value is this frame's drag.
    float h = joystick ? joystick->Horizontal() : 0;
    // Clamped on its own, not just in the sum above, so that a drag past the edge does not pile
    // up: from 4.4 a drag of 0.3 gives 4.5 rather than 4.7, and the first drag back takes effect
    // at once. The formation offset stays out of lastX because followers read it as pure steering.
    lastX = engine::Mathf::Clamp(lastX + h, -XOffset, XOffset);
    if (targetMoveAlongCurveController)
        targetMoveAlongCurveController->SetValuesAndMove(distanceAlongCurve + distanceToTarget, offset);
}

float PlayerNavigationController::SpeedRecalculate() const {
    // Without an enemy crowd the gap is not a number, which never counts as close.
    if (EnemyClusterController* enemies = EnemyClusterController::Instance(world()).Get()) {
        float gap = enemies->lastPosition - distanceAlongCurve;
        // With the default of 3, an enemy rear at 52.5 and the leader at 50 give a gap of 2.5, so
        // the enemies' speed applies; a negative gap, the leader being past their rear, counts as
        // close too. Keep the comparison in this direction: a test for "not greater" would take a
        // gap that is not a number as close.
        if (gap <= MinSpeedDistance) return enemies->speed;
    }
    return speed + speedVariation;
}

void PlayerNavigationController::SetSpeedVariation(SpeedBonus bonus) {
    switch (bonus) {
        case SpeedBonus::Decrease:
            speedVariation += playerSpeed * -SPEED_BONUS_FACTOR;
            break;
        case SpeedBonus::Neutral:
            speedVariation = 0;
            break;
        case SpeedBonus::Increase:
            speedVariation += playerSpeed * SPEED_BONUS_FACTOR;
            break;
    }
}

// Draws the lateral offset first and the distance second from the world's random stream, so
// swapping the lines changes the outcome for the same stream. A distance of 20 gives a place
// between 16 and 20. Only the fields change here; the model is placed by the next Advance.
void PlayerNavigationController::SetNewArcherPosition(float distance) {
    xFormationOffset = world().random().Range(-NEW_ARCHER_SPREAD, NEW_ARCHER_SPREAD);
    distanceAlongCurve = distance - world().random().Range(0.0f, NEW_ARCHER_BACK);
}

void PlayerNavigationController::ShootOrder() {
    GameManager* game = GameManager::Instance(world()).Get();
    if (game && game->gameBegins) OnShootCommand(world()).Raise();
}

std::map<std::string, float> PlayerNavigationController::GetShootingValues() const {
    // An empty map stands for "no shooter", so callers must not count on a key being there.
    return shootController ? shootController->GetShootingValues() : std::map<std::string, float>{};
}

// Gates and traps are told apart by layer, and an object on either layer without the matching
// component is ignored. Entering a trap's trigger only activates the trap; the crash itself comes
// from a solid contact, in OnCollisionEnter.
void PlayerNavigationController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.layer() == Layers::GATE)
        if (auto* bonus = object.GetComponent<BonusController>()) bonus->ExecuteBonus(this);
    if (object.layer() == Layers::TRAP)
        if (auto* trap = object.GetComponent<TrapController>()) trap->TrapActivate();
}

void PlayerNavigationController::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.layer() == Layers::TRAP)
        if (auto* trap = object.GetComponent<TrapController>()) trap->TrapDeactivate();
}

void PlayerNavigationController::OnCollisionEnter(engine::Collision& collision) {
    if (collision.layer() != Layers::TRAP || !CanPlayerDie) return;
    // A crash freezes the model in the middle of its movement, whereas StopCrowd plays the stop
    // state. The two must not be merged without losing that difference.
    if (playerAnimationController) playerAnimationController->DisableAnimator();
    move = false;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(engine::Vector3::up() * CRASH_FORCE);
    if (ArchersFormationController* formation = ArchersFormationController::Instance(world()).Get())
        formation->StopAllMinionsAnimation();
    if (GameManager* game = GameManager::Instance(world()).Get())
        Schedule(DIE, game->TimeBeforeLosePanel, [this] { Die(); });
}

// Clearing move does two jobs: it ends Advance, and it keeps PlayerAnimationController from
// replacing the stop state with running or standing on the next touch.
void PlayerNavigationController::StopCrowd() {
    if (playerAnimationController) playerAnimationController->StopHere();
    move = false;
    if (ArchersFormationController* formation = ArchersFormationController::Instance(world()).Get())
        formation->StopAllMinionsAnimation();
}

void PlayerNavigationController::WinLevelTimer() {
    StopCrowd();
    if (GameManager* game = GameManager::Instance(world()).Get())
        Schedule(WIN_LEVEL, game->TimeBeforeWinPanel, [this] { WinLevel(); });
}

void PlayerNavigationController::LoseLevelTimer() {
    StopCrowd();
    // The caught crowd loses after the short delay of the end of a fight, not the crash's.
    if (GameManager* game = GameManager::Instance(world()).Get())
        Schedule(DIE, game->TimeBeforeWinPanel, [this] { Die(); });
}

void PlayerNavigationController::WinLevel() {
    // The manager is looked up again when the delay is over rather than captured when the call was
    // scheduled, so a missing one only means that no result is reported.
    if (GameManager* game = GameManager::Instance(world()).Get()) game->WinGame();
}

void PlayerNavigationController::Die() {
    if (GameManager* game = GameManager::Instance(world()).Get()) game->LoseGame();
}
