#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/player/MoveAlongCurveController.h"

// A trap that swings its moving part back and forth while it is active. The leader starts it on
// entering the activator zone and stops it on leaving; with autoActivate it runs for the whole level.
// The four movement operations do nothing here; the kinds of trap give them their motion.
class TrapController : public engine::Component {
public:
    engine::Ref<engine::Transform> destinationMovement;  // far end, read at the start of each forward move
    float animationTime = 1;                             // seconds for one move, forward or back
    float waitTimeOne = 0.5f;                            // wait at the far end
    float waitTimeTwo = 1;                               // wait at the start position
    float distanceAlongCurve = 0;
    float xOffset = 0;
    bool autoActivate = false;
    engine::Ref<engine::GameObject> StaticPart;
    engine::Ref<engine::GameObject> MovablePart;
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;
    engine::Ref<engine::Collider> trapActivator;
    engine::TweenHandle tween;
    engine::Vector3 startPos;

    void TrapActivate() { Activate(); }
    void TrapDeactivate() { Deactivate(); }

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void GoForward() {}
    virtual void GoBack() {}

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnEdit() override;
    void StoredFields(engine::FieldVisitor& v) override;

protected:
    // The swing cycle shared by the moving traps, each keeping the running move in its own handle:
    // forward to the far end, wait, back to startPos, wait, forward again.
    void SwingForward(engine::TweenHandle& handle);
    void SwingBack(engine::TweenHandle& handle);
    // Cancels the waits and freezes the moving part where it is.
    void StopSwing(engine::TweenHandle& handle);
};
