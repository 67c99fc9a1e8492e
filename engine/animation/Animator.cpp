/*
 * Plays a controller's states on the transforms below the animator's object. A step binds the
 * targets if needed, follows at most one transition, advances the clip time while raising the
 * events it passes, and then poses, unless an event disabled or destroyed the animator. Play and
 * SetController switch states through Enter, whose counter lets an Advance already running notice
 * the change. Parameter values, state and time belong to the animator, while the controller is
 * shared and only read.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Log.h"
#include "engine/math/IndexError.h"
#include "engine/world/World.h"

namespace engine {

namespace {

// Searches depth first and appends to what is already found. A match is searched in turn, so a
// child of the same name below it is found as well.
void CollectNamed(const Transform& parent, const std::string& name, std::vector<Ref<Transform>>& found) {
    for (Transform* child : parent.children()) {
        if (child->gameObject().GetComponent<Animator>()) continue;  // that model animates itself
        if (child->gameObject().name == name) found.emplace_back(child);
        CollectNamed(*child, name, found);
    }
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) Fail("SetController needs a controller");
    if (controller->states().empty()) Fail("controller '" + controller->name() + "' has no states");
    controller_ = std::move(controller);
    // Rebuilt in the controller's parameter order, which makes a parameter's id its index here.
    // Values set under an earlier controller are lost.
    values_.clear();
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    bound_ = false;
    Enter(0);
}

int Animator::ParameterId(std::string_view name) const {
    int id = RequireController().FindParameter(name);
    if (id < 0)
        Fail("no integer parameter '" + std::string(name) + "' in controller '" + controller_->name() + "'");
    return id;
}

int Animator::StateId(std::string_view name) const {
    int id = RequireController().FindState(name);
    if (id < 0) Fail("no state '" + std::string(name) + "' in controller '" + controller_->name() + "'");
    return id;
}

void Animator::SetInteger(std::string_view name, int value) {
    values_[ParameterId(name)] = value;
}

void Animator::SetInteger(int parameterId, int value) {
    // Without a controller the list is empty, so any id is rejected here.
    if (parameterId < 0 || parameterId >= static_cast<int>(values_.size()))
        ThrowIndexError("Animator parameter", parameterId, static_cast<int>(values_.size()));
    values_[parameterId] = value;
}

int Animator::GetInteger(std::string_view name) const {
    return values_[ParameterId(name)];
}

int Animator::GetInteger(int parameterId) const {
    if (parameterId < 0 || parameterId >= static_cast<int>(values_.size()))
        ThrowIndexError("Animator parameter", parameterId, static_cast<int>(values_.size()));
    return values_[parameterId];
}

void Animator::Play(std::string_view stateName) {
    Enter(StateId(stateName));
}

void Animator::Play(int stateId) {
    int count = static_cast<int>(RequireController().states().size());
    if (stateId < 0 || stateId >= count) ThrowIndexError("Animator state", stateId, count);
    Enter(stateId);
}

const std::string& Animator::CurrentStateName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return controller_ ? controller_->states()[state_].name : none;
}

float Animator::NormalizedTime() const {
    if (!controller_) return 0;
    const AnimationClip& clip = controller_->states()[state_].clip;
    // Two completed loops and 0.5 s into a 2 s clip give 2.25.
    return static_cast<float>(loops_) + time_ / clip.length();
}

void Animator::OnEnable() {
    world().animation().Add(*this);
}

void Animator::OnDisable() {
    world().animation().Remove(*this);
}

void Animator::Step(float deltaTime) {
    if (!controller_) return;
    if (!bound_) Bind();
    if (const auto* t = controller_->NextTransition(state_, values_)) {
        // This path bypasses Enter, so the loop count carries on along with the time. The time is
        // capped to the new clip: at 1.8 s, a switch to a clip of 1.5 s goes on from 1.5 s.
        if (t->keepTime) {
            state_ = t->to;
            time_ = std::min(time_, controller_->states()[state_].clip.length());
        } else
            Enter(t->to);
    }
    // The speed is read after the transition, so a state entered in this step already advances at
    // its own speed.
    if (Advance(deltaTime * controller_->states()[state_].speed)) Pose();
}

void Animator::Bind() {
    boundTransforms_.clear();
    // Emptied so that Pose sees the sizes differ and fetches the new pointers even if nothing was
    // removed from the world since.
    poseTransforms_.clear();
    boundRanges_.clear();
    for (const std::string& name : controller_->targets()) {
        int begin = static_cast<int>(boundTransforms_.size());
        CollectNamed(transform(), name, boundTransforms_);
        int end = static_cast<int>(boundTransforms_.size());
        if (begin == end)
            Log::Warning("Animator on '" + gameObject().name + "': controller '" + controller_->name() +
                         "' animates '" + name + "', but the object has no child of that name");
        // A name without a match still gets its empty range, since ranges are looked up by
        // controller target. Two matches for the first name and none for the second give {0, 2}
        // and {2, 2}.
        boundRanges_.push_back({begin, end});
    }
    bound_ = true;
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    loops_ = 0;
    // Counted even when the state is the one already playing, so a handler that restarts its own
    // state also ends the running Advance.
    ++switches_;
}

bool Animator::Advance(float delta) {
    // A zero, negative or non-finite delta moves no time and raises no event, but the pose is
    // still written, as for a state of speed 0.
    if (!(std::isfinite(delta) && delta > 0)) return true;
    const AnimationClip& clip = controller_->states()[state_].clip;
    const float length = clip.length();
    const unsigned entered = switches_;
    // Each turn covers the clip up to its end at most. In a looping clip of 1 s at 0.75 s, a delta
    // of 0.5 first raises the events in [0.75, 1), then leaves 0.25 for a second turn from 0.
    for (;;) {
        const float from = time_;
        const float end = from + delta;
        const bool wraps = clip.loop() && end >= length;
        const float to = end > length ? length : end;
        // Events fire over [from, to), so one at 0 fires as its state begins; the end of a clip that
        // stops there is closed, so that an event at its very end fires once.
        const bool closed = !clip.loop() && to == length && from < length;
        for (const AnimationEvent& e : clip.events()) {
            if (e.time < from) continue;
            if (e.time > to || (e.time == to && !closed)) break;
            // Set before the call, so that a handler asking for NormalizedTime gets the moment of
            // its event and not the start or end of the step.
            time_ = e.time;
            RaiseEvent(e.name);
            if (!Alive()) return false;
            // The rest of the delta is dropped. After a Play in the handler, returning true lets
            // Step pose the new state at time 0 in the same frame.
            if (switches_ != entered) return true;  // the handler chose another state
        }
        time_ = to;
        if (!wraps) return true;
        delta = end - length;
        time_ = 0;
        ++loops_;
    }
}

void Animator::RaiseEvent(const std::string& name) {
    // By index: a handler may add components to the object.
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.isActiveAndEnabled()) RunHook(c, "OnAnimationEvent", [&] { c.OnAnimationEvent(name); });
    }
}

bool Animator::Alive() const {
    return isActiveAndEnabled() && !gameObject().IsDestroyed();
}

void Animator::Pose() {
    const AnimatorController::State& state = controller_->states()[state_];
    // The references are resolved again only after a bind or when the world's removal count has
    // changed; otherwise the plain pointers of the last frame still hold. Nulls stay in the list
    // to keep the positions that the ranges refer to.
    if (poseTransforms_.size() != boundTransforms_.size() || checkedRemovals_ != world().removals()) {
        poseTransforms_.clear();
        for (const Ref<Transform>& t : boundTransforms_) poseTransforms_.push_back(t.Get());
        checkedRemovals_ = world().removals();
    }
    PoseTargets targets(state.clip.name(), state.targets, boundRanges_, poseTransforms_);
    state.clip.Pose(time_, targets);
}

const AnimatorController& Animator::RequireController() const {
    if (!controller_) Fail("no controller is set");
    return *controller_;
}

void Animator::Fail(const std::string& what) const {
    throw std::invalid_argument("Animator on '" + gameObject().name + "': " + what);
}

}  // namespace engine
