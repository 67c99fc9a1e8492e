#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/PoseTargets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// Plays a shared controller on its object's model. Every frame, while enabled on an active object, the
// world steps it: the first transition whose condition holds switches the state (at time 0), the clip
// advances by the frame time times the state's speed, the events it passes reach OnAnimationEvent of the
// object's enabled components, and the pose function sets the bound children. Disabling it freezes the
// model in its last pose: it neither advances, nor poses, nor raises events.
//
// The children a controller's clips name are bound on the first step after the controller is set or
// Rebind is called: every descendant of that name, hidden ones included, except inside a descendant
// that carries an animator of its own.
//
// Unknown names and a missing controller throw std::invalid_argument naming the object; the id
// overloads, for per-frame use without a name look-up, throw std::out_of_range for a bad id.
class Animator : public Component {
public:
    // Parameters take their defaults and the first state starts at time 0. Throws std::invalid_argument
    // for an empty controller or one without states.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    int ParameterId(std::string_view name) const;
    int StateId(std::string_view name) const;

    void SetInteger(std::string_view name, int value);
    void SetInteger(int parameterId, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int parameterId) const;

    // Switches at once, at normalized time 0, even to the state already playing.
    void Play(std::string_view stateName);
    void Play(int stateId);

    // Empty and -1 without a controller.
    const std::string& CurrentStateName() const;
    int CurrentState() const { return state_; }
    // Clip time over clip length; for a looping state the whole part counts the loops completed.
    float NormalizedTime() const;

    // Unscaled animators go on while the time scale is 0.
    bool updateUnscaled() const { return unscaled_; }
    void SetUpdateUnscaled(bool unscaled) { unscaled_ = unscaled; }

    // Binds the model's children again at the next step, after the model has changed.
    void Rebind() { bound_ = false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Animation;

    void Step(float deltaTime);
    void Bind();
    void Enter(int state);
    // Returns false when an event switched the animator off or destroyed it.
    bool Advance(float delta);
    void RaiseEvent(const std::string& name);
    bool Alive() const;
    void Pose();
    // Asks the memory for the bound transforms ahead of the pose.
    void Prefetch() const {
        for (Transform* t : poseTransforms_) __builtin_prefetch(t);
    }
    const AnimatorController& RequireController() const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> values_;
    int state_ = -1;
    float time_ = 0;  // seconds into the current loop
    int loops_ = 0;
    unsigned switches_ = 0;  // counts state entries, so an event handler's switch is noticed
    bool unscaled_ = false;

    bool bound_ = false;
    std::vector<Ref<Transform>> boundTransforms_;
    // The bound transforms as plain pointers, null where one is gone, as of the world's `checkedRemovals_`
    // removals: the pose reads them every frame.
    std::vector<Transform*> poseTransforms_;
    uint32_t checkedRemovals_ = 0;
    std::vector<PoseTargets::Range> boundRanges_;  // by controller target
};

}  // namespace engine
