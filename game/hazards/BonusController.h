#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldImage.h"
#include "engine/ui/WorldText.h"
#include "game/hazards/BonusType.h"
#include "game/player/MoveAlongCurveController.h"

class PlayerNavigationController;

// A one-use bonus on the track: a gate the crowd runs through or a panel on the ground. The leader hands
// it over on entering its trigger; it fires once and then switches its trigger off.
class BonusController : public engine::Component {
public:
    static constexpr float GATE_WIDTH = 5.16f;
    static constexpr float PANEL_WIDTH = 2.35f;

    BonusType bonusType = BonusType::AddArchers;
    int BonusValue = 1;
    float distanceAlongCurve = 0;
    float xOffset = 0;
    float bonusTimer = 5;  // seconds that an arrow upgrade lasts
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;
    engine::Ref<engine::GameObject> GateMode;
    engine::Ref<engine::GameObject> PanelMode;
    engine::Ref<engine::MeshRenderer> meshRenderer;   // the gate's body
    engine::Ref<engine::MeshRenderer> planeRenderer;  // the panel's surface
    engine::Ref<engine::MeshRenderer> IconPlane;
    std::shared_ptr<engine::Material> AddArchersMaterial, MultiplyArchersMaterial, ArrowUpgradeMaterial,
        ShootForAlliesMaterial;
    std::shared_ptr<engine::Material> SpeedMaterial, SlowMaterial;
    std::shared_ptr<engine::Material> IconMaterialHand, IconMaterialArrow, IconMaterialGreen;
    engine::Ref<engine::BoxCollider> ColliderComponent;
    // The number on add and multiply gates and whether its panel shows.
    std::string BonusText;
    bool textCanvasShown = false;
    // What draws the number and the icon above a gate (set by the template; either may be empty).
    engine::Ref<engine::WorldText> textLabel;
    engine::Ref<engine::WorldImage> iconImage;

    // Applies the effect once; the leader may be empty, which leaves the crowd and the speed alone.
    void ExecuteBonus(PlayerNavigationController* _playerNavigationController);
    // The trigger's width (x size), keeping its height and depth.
    void SetColliderSize(float _size);
    // Derives the look from the type and the value. In play it also switches an arrow gate's mode on.
    void UpdateText();
    // Switches green arrows on; a development hook that nothing in the game calls.
    void A();

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnEdit() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    // The look alone, without the arrow modes: the level file keeps the values, so a bonus built for play
    // shows the look those values give.
    void ApplyLook();
};
