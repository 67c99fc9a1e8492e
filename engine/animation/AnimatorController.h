#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorCondition { Equals, NotEqual, Greater, Less };

// The states, clips, integer parameters and transitions of a kind of model, built once and shared
// (as a shared_ptr to const) by every animator that plays it; each animator keeps its own parameter
// values, state and time. Names are resolved to indices here, so that playing looks up nothing.
// Building errors throw std::invalid_argument naming the controller and the bad name.
class AnimatorController {
public:
    static constexpr int ANY_STATE = -1;

    struct Parameter {
        std::string name;
        int defaultValue;
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed;
        std::vector<int> targets;  // the clip's targets as indices into the controller's targets()
    };
    struct Transition {
        int from;  // a state, or ANY_STATE
        int to;
        int parameter;
        AnimatorCondition condition;
        int threshold;
        bool keepTime;  // the new state goes on at the clip time of the old one
    };

    explicit AnimatorController(std::string name);

    // Each returns the new entry's index. The first state is the one an animator starts in.
    int AddParameter(std::string name, int defaultValue = 0);
    int AddState(std::string name, AnimationClip clip, float speed = 1);
    // Checked every step in the order added; the first whose condition holds switches the state.
    // With `keepTime`, the new state carries on at the old state's clip time instead of starting over,
    // so that clips that share a rhythm (and its events) keep it across the switch.
    void AddTransition(std::string_view from, std::string_view to, std::string_view parameter,
                       AnimatorCondition condition, int threshold, bool keepTime = false);
    // From whichever state is playing, except the target itself, which would restart every step.
    void AddAnyStateTransition(std::string_view to, std::string_view parameter, AnimatorCondition condition,
                               int threshold);

    // -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    // The first transition from `state` whose condition holds, or null to stay.
    const Transition* NextTransition(int state, std::span<const int> values) const;
    // The state that transition leads to, or -1 to stay.
    int NextState(int state, std::span<const int> values) const;

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    // Every child name that some clip sets, each once.
    const std::vector<std::string>& targets() const { return targets_; }

private:
    int RequireState(std::string_view name) const;
    int RequireParameter(std::string_view name) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> targets_;
};

}  // namespace engine
