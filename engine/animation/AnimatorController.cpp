/*
 * Builds the tables that animators play from, turning names into indices as entries are added, so
 * states and parameters must be declared before the transitions that name them. The states' clips
 * share one list of target names, which lets an animator search for a child name once however many
 * clips set it. During play, NextTransition scans the transitions against the caller's parameter
 * values and changes nothing.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// The parameter's value stands on the left: Greater with a threshold of 3 holds for 4 but not for
// 3.
bool Holds(AnimatorCondition condition, int value, int threshold) {
    switch (condition) {
        case AnimatorCondition::Equals:
            return value == threshold;
        case AnimatorCondition::NotEqual:
            return value != threshold;
        case AnimatorCondition::Greater:
            return value > threshold;
        case AnimatorCondition::Less:
            return value < threshold;
    }
    return false;
}

template <class T>
int IndexByName(const std::vector<T>& entries, std::string_view name) {
    // The Add methods refuse a name already present, so the first match is the only one.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const T& e) { return e.name == name; });
    return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

int AnimatorController::AddParameter(std::string name, int defaultValue) {
    if (name.empty()) Fail("a parameter needs a name");
    if (FindParameter(name) >= 0) Fail("parameter '" + name + "' is declared twice");
    parameters_.push_back({std::move(name), defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
    if (name.empty()) Fail("a state needs a name");
    if (FindState(name) >= 0) Fail("state '" + name + "' is declared twice");
    // Speed 0 is accepted and holds a state at its current time. Negative speeds are refused, as
    // the animator's Advance only moves forward.
    if (!(std::isfinite(speed) && speed >= 0))
        Fail("state '" + name + "': speed must be a finite number of 0 or more");
    std::vector<int> targets;
    for (const std::string& target : clip.targets()) {
        auto it = std::find(targets_.begin(), targets_.end(), target);
        // The result of insert replaces the iterator, as growing the vector may invalidate the old
        // one. If the list holds body and arm, a clip declaring arm and leg appends leg and gets
        // the indices {1, 2}.
        if (it == targets_.end()) it = targets_.insert(targets_.end(), target);
        targets.push_back(static_cast<int>(it - targets_.begin()));
    }
    states_.push_back({std::move(name), std::move(clip), speed, std::move(targets)});
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string_view parameter,
                                       AnimatorCondition condition, int threshold, bool keepTime) {
    int source = RequireState(from);
    int target = RequireState(to);
    // Such a transition could not fire, because NextTransition skips those that lead to the
    // current state.
    if (source == target) Fail("transition from '" + std::string(from) + "' to itself");
    transitions_.push_back({source, target, RequireParameter(parameter), condition, threshold, keepTime});
}

void AnimatorController::AddAnyStateTransition(std::string_view to, std::string_view parameter,
                                               AnimatorCondition condition, int threshold) {
    // keepTime is false here, so the target state starts at time 0.
    transitions_.push_back(
        {ANY_STATE, RequireState(to), RequireParameter(parameter), condition, threshold, false});
}

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexByName(parameters_, name);
}

int AnimatorController::FindState(std::string_view name) const {
    return IndexByName(states_, name);
}

// The result points into transitions_, so adding a transition may invalidate it. The values are
// indexed unchecked and must cover the parameters that the transitions use.
const AnimatorController::Transition* AnimatorController::NextTransition(int state,
                                                                         std::span<const int> values) const {
    for (const Transition& t : transitions_) {
        // In state 2, an entry from ANY_STATE to 2 is skipped, one from 1 to 0 is too, and one
        // from 2 to 0 has its condition tested.
        if (t.to == state || (t.from != ANY_STATE && t.from != state)) continue;
        if (Holds(t.condition, values[t.parameter], t.threshold)) return &t;
    }
    return nullptr;
}

int AnimatorController::NextState(int state, std::span<const int> values) const {
    const Transition* t = NextTransition(state, values);
    return t ? t->to : -1;
}

int AnimatorController::RequireState(std::string_view name) const {
    int index = FindState(name);
    if (index < 0) Fail("transition names state '" + std::string(name) + "', which is not declared");
    return index;
}

int AnimatorController::RequireParameter(std::string_view name) const {
    int index = FindParameter(name);
    if (index < 0) Fail("transition names parameter '" + std::string(name) + "', which is not declared");
    return index;
}

void AnimatorController::Fail(const std::string& what) const {
    throw std::invalid_argument("AnimatorController '" + name_ + "': " + what);
}

}  // namespace engine
