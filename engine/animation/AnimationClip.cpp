/*
 * Checks each part of a clip as it is declared, so that playback can rely on a positive length,
 * distinct target names and events sorted by time. Pose only forwards the clip time to the pose
 * function, which addresses its targets by the indices AddTarget returned.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

std::string Seconds(float s) {
    std::string text = std::to_string(s);
    // Drops the zeros that to_string pads with: 1.500000 becomes 1.5, while 2.000000 first becomes
    // "2." and then loses the point too.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text + " s";
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    // The animator divides by the length and takes it off once per loop, so with a looping clip of
    // length 0 its advance would not end.
    if (!(std::isfinite(length) && length > 0))
        throw std::invalid_argument("AnimationClip '" + name_ + "': length " + Seconds(length) +
                                    " is not a positive number of seconds");
}

int AnimationClip::AddTarget(std::string childName) {
    if (childName.empty())
        throw std::invalid_argument("AnimationClip '" + name_ + "': a target needs a child name");
    if (std::find(targets_.begin(), targets_.end(), childName) != targets_.end())
        throw std::invalid_argument("AnimationClip '" + name_ + "': target '" + childName +
                                    "' is declared twice");
    targets_.push_back(std::move(childName));
    return static_cast<int>(targets_.size()) - 1;
}

void AnimationClip::SetPose(PoseFunction pose) {
    pose_ = std::move(pose);
}

void AnimationClip::AddEvent(float time, std::string name) {
    if (name.empty())
        throw std::invalid_argument("AnimationClip '" + name_ + "': the event at " + Seconds(time) +
                                    " has no name");
    bool inside = std::isfinite(time) && time >= 0 && (loop_ ? time < length_ : time <= length_);
    if (!inside)
        throw std::invalid_argument("AnimationClip '" + name_ + "': event '" + name + "' at " +
                                    Seconds(time) + " lies outside [0, " + Seconds(length_) +
                                    (loop_ ? ") of a looping clip" : "]"));
    // The first event strictly later than the new one, so events at equal times keep the order
    // they were added in.
    auto after = std::upper_bound(events_.begin(), events_.end(), time,
                                  [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(after, AnimationEvent{time, std::move(name)});
}

void AnimationClip::Pose(float time, PoseTargets& targets) const {
    if (pose_) pose_(time, targets);
}

}  // namespace engine
