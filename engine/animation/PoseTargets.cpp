/*
 * Sets a local rotation, position or scale on the transforms bound to one target of a clip. The
 * setters all end in Write, which checks the clip's own target index and turns it into a range of
 * bound transforms.
 */
#include "engine/animation/PoseTargets.h"

#include <stdexcept>

namespace engine {

template <class Set>
void PoseTargets::Write(int target, Set&& set) {
    if (target < 0 || target >= Count())
        throw std::out_of_range("clip '" + clipName_ + "': the pose sets target " + std::to_string(target) +
                                ", but the clip declares " + std::to_string(Count()) + " targets");
    // If clip target 0 is controller target 2, whose range is {3, 5}, transforms 3 and 4 are set.
    Range range = ranges_[controllerTargets_[target]];
    for (int i = range.begin; i < range.end; ++i)
        if (Transform* t = transforms_[i]) set(*t);
}

void PoseTargets::SetLocalRotation(int target, const Quaternion& rotation) {
    Write(target, [&](Transform& t) { t.SetLocalRotation(rotation); });
}

void PoseTargets::SetLocalEulerAngles(int target, const Vector3& degrees) {
    SetLocalRotation(target, Quaternion::Euler(degrees));
}

void PoseTargets::SetLocalPosition(int target, const Vector3& position) {
    Write(target, [&](Transform& t) { t.SetLocalPosition(position); });
}

void PoseTargets::SetLocalScale(int target, const Vector3& scale) {
    Write(target, [&](Transform& t) { t.SetLocalScale(scale); });
}

}  // namespace engine
