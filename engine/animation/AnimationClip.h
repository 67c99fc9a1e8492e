#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class PoseTargets;

// A moment of a clip at which the animator calls OnAnimationEvent(name) on the components of its object.
struct AnimationEvent {
    float time;  // seconds from the clip's start
    std::string name;
};

// A procedural clip: a pose function of clip time that sets the local values of named child transforms
// of the animated model, and events at chosen moments. Targets are declared by child name and reached by
// their index in the pose function, so that nothing is looked up by name while playing.
class AnimationClip {
public:
    using PoseFunction = std::function<void(float time, PoseTargets& targets)>;

    // Throws std::invalid_argument unless the length is a positive finite number of seconds.
    AnimationClip(std::string name, float length, bool loop);

    // Declares a child of the model, by name, that the pose function sets; returns its index there.
    int AddTarget(std::string childName);
    void SetPose(PoseFunction pose);
    // Events lie in [0, length) for a looping clip, since its end is the next loop's start, and in
    // [0, length] otherwise; anything else throws std::invalid_argument. Kept in time order.
    void AddEvent(float time, std::string name);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<std::string>& targets() const { return targets_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Does nothing for a clip without a pose function.
    void Pose(float time, PoseTargets& targets) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<std::string> targets_;
    PoseFunction pose_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
