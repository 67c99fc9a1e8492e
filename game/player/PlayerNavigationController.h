#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/hazards/SpeedBonus.h"
#include "game/player/MoveAlongCurveController.h"
#include "game/player/PlayerAnimationController.h"

class ShootController;

// The leader, head of the archer crowd: runs along the track while the screen is held, is steered
// sideways by the joystick, carries the aim marker ahead of it, meets gates and traps, and schedules the
// end of the level.
class PlayerNavigationController : public engine::Component {
public:
    static constexpr const char* WIN_LEVEL = "WinLevel";
    static constexpr const char* DIE = "Die";
    // Upward push of a crash, in the rigid body's default continuous-force mode.
    static constexpr float CRASH_FORCE = 5;

    // The world's latest PlayerNavigationController: a later one replaces it, a scene load keeps it.
    static engine::Ref<PlayerNavigationController>& Instance(const engine::World& world);
    // Raised by the leader's shooting animation once play has begun. The world's: the subscriber list
    // outlives a scene load, so every shooter unsubscribes when it is destroyed.
    static engine::Event<>& OnShootCommand(engine::World& world);

    engine::Ref<engine::Transform> target;  // aim marker
    float playerSpeed = 8;
    float MinSpeedDistance = 3;  // gap to the enemies' rear below which the leader keeps their pace
    float distanceAlongCurve = 0;
    float distanceToTarget = 12;
    float XOffset = 4.5f;  // lateral values stay within -XOffset .. XOffset
    float xFormationOffset = 0;
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;
    engine::Ref<MoveAlongCurveController> targetMoveAlongCurveController;
    bool CanPlayerDie = false;
    engine::Ref<ShootController> shootController;
    engine::Ref<PlayerAnimationController> playerAnimationController;
    engine::Ref<engine::GameObject> StickmanSkin;
    engine::Ref<engine::GameObject> JellySkin;
    float speed = 0;
    float speedVariation = 1;
    engine::Ref<engine::Joystick> joystick;
    float lastX = 0;  // the steering value, read by every follower
    bool move = true;

    void ShootOrder();
    void SetSpeedVariation(SpeedBonus bonus);
    // The speed of this frame: the enemies' pace near their rear, else the base speed and its variation.
    float SpeedRecalculate() const;
    void SetNewArcherPosition(float distanceAlongCurve);
    void LoseLevelTimer();
    void WinLevelTimer();
    std::map<std::string, float> GetShootingValues() const;

    float GetDistanceAlongCurve() const { return distanceAlongCurve; }
    void SetDistanceAlongCurve(float distance) { distanceAlongCurve = distance; }
    float GetPlayerSpeed() const { return playerSpeed; }
    engine::Transform* GetTargetPosition() const { return target.Get(); }
    float GetDistanceToTarget() const { return distanceToTarget; }
    void SetJoystickController(engine::Joystick* control) { joystick = control; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnEdit() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void Advance();
    // Stops the leader and the crowd for good; the level ends through the scheduled call.
    void StopCrowd();
    void WinLevel();
    void Die();
};
