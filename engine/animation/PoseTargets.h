#pragma once

#include <span>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// What a clip's pose function writes to: the model's transforms bound to the clip's targets, reached by
// the index AddTarget returned. A target may stand for several transforms (every child of that name, as
// when a model carries two looks of the same body) or none (the model lacks it): each setter writes to
// all of them. Made by the animator for one pose, over bindings it resolved once.
class PoseTargets {
public:
    // Where the transforms of one controller target lie in the bound list.
    struct Range {
        int begin;
        int end;
    };

    PoseTargets(const std::string& clipName, std::span<const int> controllerTargets,
                std::span<const Range> ranges, std::span<Transform* const> transforms)
        : clipName_(clipName),
          controllerTargets_(controllerTargets),
          ranges_(ranges),
          transforms_(transforms) {}

    int Count() const { return static_cast<int>(controllerTargets_.size()); }

    // An index that the clip never returned throws std::out_of_range naming the clip.
    void SetLocalRotation(int target, const Quaternion& rotation);
    void SetLocalEulerAngles(int target, const Vector3& degrees);
    void SetLocalPosition(int target, const Vector3& position);
    void SetLocalScale(int target, const Vector3& scale);

private:
    template <class Set>
    void Write(int target, Set&& set);

    const std::string& clipName_;
    std::span<const int> controllerTargets_;
    std::span<const Range> ranges_;
    std::span<Transform* const> transforms_;  // null where one is gone
};

}  // namespace engine
