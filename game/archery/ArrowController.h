#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

class ShootController;

// A pooled arrow: activated, it flies along its shooter's path facing its way; its first contact damages
// or converts an enemy, leaves a hit effect and sends it back to its pool.
class ArrowController : public engine::Component {
public:
    static constexpr int POWER_EXTRA_DAMAGE = 3;

    int damageBase = 1;
    int extraDamage = 0;  // set at each shot
    engine::Ref<engine::GameObject> normalArrowModel;
    engine::Ref<engine::GameObject> superArrowModel;
    float travelSpeed = 0;  // flight time in seconds
    std::vector<engine::Vector3> travelPositions;
    bool greenArrow = false;
    bool superArrow = false;
    bool powerArrow = false;
    engine::Ref<ShootController> shootController;
    engine::TweenHandle tween;
    int waypointIndex = 0;  // path points passed in the current flight

    // Prepares a flight; activating the arrow's object starts it.
    void SetupArrow(float _travelSpeed, const std::vector<engine::Vector3>& _travelPositions,
                    ShootController* _shootController, bool _greenArrow, bool _powerArrow, bool _superArrow);
    // What a hit takes off an enemy: super before power, so a super arrow never adds the power bonus.
    int Damage() const;
    // Ends the flight, brings the shooter's aim line back, leaves a hit effect and frees the arrow.
    void ClearArrow();

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void FaceNextPoint();
    void ShowModel(bool super);
};
