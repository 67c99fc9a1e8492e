#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// The world's running tweens. Factories start a tween at once (it first moves in the next Update) and
// return its handle; the handle may be dropped, the tween runs on. Transform tweens stop quietly when the
// transform's object is destroyed. Durations are seconds, 0 jumps to the end at the first step.
class Tweens {
public:
    Tweens() = default;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle Move(Transform& target, Vector3 worldTarget, float duration);
    TweenHandle LocalMove(Transform& target, Vector3 localTarget, float duration);
    // Straight segments from the start position through every point, at constant speed along the whole
    // polyline (the ease shapes the whole path, not each segment); an overshooting ease stops at the ends.
    TweenHandle MovePath(Transform& target, std::vector<Vector3> worldPoints, float duration);
    TweenHandle Scale(Transform& target, Vector3 targetLocalScale, float duration);
    // World rotation, along the shorter arc.
    TweenHandle Rotate(Transform& target, Quaternion worldTarget, float duration);
    // Any float value; a non-empty `life` stops it quietly once its owner is gone.
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter,
                      std::weak_ptr<const void> life = {});
    // Calls `call` after `seconds`: a tween with nothing to animate but its completion.
    TweenHandle Delay(float seconds, std::function<void()> call);
    SequenceHandle Sequence();

    // Advances every tween by its own clock: scaled time, or unscaled for those set so. Callbacks may make
    // and kill tweens meanwhile; tweens made during the step first move in the next one.
    void Update(float scaledDt, float unscaledDt);
    // Kills every tween without completing it.
    void Clear();
    // The tweens still active, not counting those inside sequences.
    int Count() const;

private:
    template <class T>
    std::shared_ptr<T> Start(std::shared_ptr<T> tween) {
        active_.push_back(tween);
        return tween;
    }

    std::vector<TweenHandle> active_;
};

}  // namespace engine
