#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

// One archer's bow: every frame it computes the ballistic arc from its launch point to its aim point,
// shows it as the aim line and keeps it as the path that the next arrow flies along.
class ShootController : public engine::Component {
public:
    static constexpr const char* HEIGHT_COMPENSATION = "heightCompensation";
    static constexpr const char* SPEED_COMPENSATION = "speedCompensation";
    static constexpr const char* SHOOT_DELAY = "shootDelay";

    float shootHeight = 0.5f;  // apex of the arc above the launch point
    float arrowSpeed = 1;      // flight time of an arrow along the path, in seconds
    float shootDelay = 0;      // carried with the shooting values; nothing times shots by it
    engine::Ref<engine::Transform> ShootPosition;
    engine::Ref<engine::Transform> EndPosition;
    int pathLength = 30;
    engine::Ref<engine::LineRenderer> lineRenderer;
    // Bow looks: they change only when both are set.
    engine::Ref<engine::GameObject> GreenBow;
    engine::Ref<engine::GameObject> RedBow;
    float calculatedTime = 0;
    // The path of the last frame. Arrows copy it when they are fired, so later frames never move them.
    std::vector<engine::Vector3> travelingPositions;
    bool shootGreenArrows = false;
    bool shootSuperArrows = false;
    bool shootPowerArrows = false;
    bool canShoot = true;

    void DrawPath();
    void Shoot();
    // Launch velocity from the launch point to the aim point; stores the flight time in calculatedTime.
    engine::Vector3 CalculateArrowSpeed();
    // Keys heightCompensation, speedCompensation and shootDelay.
    std::map<std::string, float> GetShootingValues() const;
    void SetShootingValues(float _heightCompensation, float _speedCompensation, float _shootDelay);
    void SetCanShoot(bool value) { canShoot = value; }
    void SetLineVisibility(bool visible);

    void OnCreate() override;
    void OnUpdate() override { DrawPath(); }
    void OnDestroy() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void Fire();
    void SetGreenArrows(bool value);
    void SetSuperArrows(bool value);
    void SetPowerArrows(bool value);
    // Shows the bow looks when both are set.
    void ShowBows(bool green, bool red);

    int shootCommandToken_ = 0;
    int superToken_ = 0;
    int greenToken_ = 0;
    int powerToken_ = 0;
};
