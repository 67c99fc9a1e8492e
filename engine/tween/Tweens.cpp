/*
 * Builds tweens for transforms, floats and delays and steps them once per frame. Each factory
 * checks its input, wraps the target in a ValueTween or PathTween and lists it in active_, where
 * Update advances it by the scaled or unscaled frame time. A tween claimed by a sequence sits in
 * the list until the next Update removes it, and is moved by the sequence alone meanwhile.
 * Finished tweens are also removed at the end of Update, so callbacks can add or kill tweens
 * without shifting the entries being walked.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// Blends that return exactly `a` at 0 and exactly `b` at 1, so tweens land on their end values.
float Mix(float a, float b, float p) {
    return a * (1 - p) + b * p;
}

Vector3 Mix(const Vector3& a, const Vector3& b, float p) {
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)};
}

Quaternion Mix(const Quaternion& a, const Quaternion& b, float p) {
    // The ends bypass the slerp, so its rounding cannot shift the final rotation. Progress beyond
    // 1 still goes through it and overshoots.
    if (p == 0) return a;
    if (p == 1) return b;
    return Quaternion::SlerpUnclamped(a, b, p);
}

void CheckDuration(const char* operation, float duration) {
    // Written as a negated comparison so that NaN is rejected too; 0 is allowed.
    if (!(duration >= 0) || !std::isfinite(duration))
        throw std::invalid_argument(std::string("Tweens::") + operation +
                                    ": the duration must be a finite number of seconds >= 0, got " +
                                    std::to_string(duration));
}

// A value read when the tween starts and written at every step.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(float duration, std::weak_ptr<const void> life, std::function<T()> read,
               std::function<void(const T&)> write, T end)
        : Tween(duration, std::move(life)), read_(std::move(read)), write_(std::move(write)), end_(end) {}

protected:
    // Reading here rather than at construction lets a delayed or sequenced tween continue from
    // wherever the value is by then.
    void Begin() override { start_ = read_(); }
    // Progress is not clamped: going from 0 to 10 at an OutBack progress of 1.088 writes 10.88.
    void Apply(float progress, float) override { write_(Mix(start_, end_, progress)); }

private:
    std::function<T()> read_;
    std::function<void(const T&)> write_;
    T start_{}, end_;
};

// Moves a transform along a polyline by distance travelled, and reports each path point as it is
// passed. The base class turns time into progress; this class turns progress into a distance and
// looks up the segment that holds it.
class PathTween final : public Tween {
public:
    PathTween(float duration, Transform& target, std::vector<Vector3> points)
        : Tween(duration, target.LifeToken()), target_(target), given_(std::move(points)) {}

protected:
    void Begin() override {
        path_.clear();
        path_.push_back(target_.position());
        path_.insert(path_.end(), given_.begin(), given_.end());
        // Marks are running distances: a start at (0,0,0) with points (3,0,0) and (3,4,0) gives 0,
        // 3 and 7.
        marks_.assign(1, 0.0f);
        for (size_t i = 1; i < path_.size(); ++i)
            marks_.push_back(marks_.back() + Vector3::Distance(path_[i - 1], path_[i]));
    }

    void Apply(float progress, float) override {
        // Clamping holds an overshooting ease at the ends of the path, where there is no segment
        // to extend.
        float distance = std::clamp(progress, 0.0f, 1.0f) * marks_.back();
        // The position is written before any waypoint is raised, so a callback sees the transform
        // where this step leaves it.
        target_.SetPosition(PointAt(distance));
        // Waypoints are raised in the order they are met. With marks 0, 3 and 7, a first step to
        // 3.5 raises 0 and then 1; a step back from 3.5 to 2 raises 1 alone.
        if (distance >= reached_) {
            for (size_t i = 0; i < marks_.size() && !killed(); ++i)
                if (Crossed(marks_[i], reached_, distance)) RaiseWaypoint(static_cast<int>(i));
        } else {
            for (size_t i = marks_.size(); i-- > 0 && !killed();)
                if (Crossed(marks_[i], reached_, distance)) RaiseWaypoint(static_cast<int>(i));
        }
        reached_ = distance;
    }

    void Wrapped(bool toStart) override {
        // Puts the last distance outside the path on the side the next loop enters from, so the
        // waypoint at that end is raised again.
        reached_ = toStart ? -1.0f : std::numeric_limits<float>::infinity();
    }

private:
    Vector3 PointAt(float distance) const {
        // Handles the far end and a path of zero length, which guarantees that the search below
        // stops before it runs off marks_.
        if (distance >= marks_.back()) return path_.back();
        size_t i = 0;
        while (marks_[i + 1] <= distance) ++i;
        // Distance 5 on marks 0, 3 and 7 is halfway along the second segment. The search steps
        // over repeated points because their marks are equal, so the divisor here is not zero.
        return Mix(path_[i], path_[i + 1], (distance - marks_[i]) / (marks_[i + 1] - marks_[i]));
    }

    Transform& target_;
    std::vector<Vector3> given_;
    std::vector<Vector3> path_;  // the start position, then the given points
    std::vector<float> marks_;   // distance of each path point along the path
    float reached_ = -1;         // distance last shown; below 0 before the start
};

// Binds a getter and setter pair of Transform to a ValueTween. The lambdas hold the target by
// reference and rely on its life token, which Goto and Kill check before they take a step.
template <class T>
std::shared_ptr<ValueTween<T>> TransformTween(Transform& target, float duration, T (Transform::*get)() const,
                                              void (Transform::*set)(const T&), T end) {
    return std::make_shared<ValueTween<T>>(
        duration, target.LifeToken(), [&target, get] { return (target.*get)(); },
        [&target, set](const T& value) { (target.*set)(value); }, end);
}

}  // namespace

TweenHandle Tweens::Move(Transform& target, Vector3 worldTarget, float duration) {
    CheckDuration("Move", duration);
    return Start(
        TransformTween(target, duration, &Transform::position, &Transform::SetPosition, worldTarget));
}

TweenHandle Tweens::LocalMove(Transform& target, Vector3 localTarget, float duration) {
    CheckDuration("LocalMove", duration);
    return Start(TransformTween(target, duration, &Transform::localPosition, &Transform::SetLocalPosition,
                                localTarget));
}

TweenHandle Tweens::MovePath(Transform& target, std::vector<Vector3> worldPoints, float duration) {
    CheckDuration("MovePath", duration);
    // With one point given, the path has at least two entries once the start position is put in
    // front.
    if (worldPoints.empty())
        throw std::invalid_argument("Tweens::MovePath: the path needs at least one point");
    return Start(std::make_shared<PathTween>(duration, target, std::move(worldPoints)));
}

TweenHandle Tweens::Scale(Transform& target, Vector3 targetLocalScale, float duration) {
    CheckDuration("Scale", duration);
    return Start(TransformTween(target, duration, &Transform::localScale, &Transform::SetLocalScale,
                                targetLocalScale));
}

TweenHandle Tweens::Rotate(Transform& target, Quaternion worldTarget, float duration) {
    CheckDuration("Rotate", duration);
    return Start(
        TransformTween(target, duration, &Transform::rotation, &Transform::SetRotation, worldTarget));
}

// The start value is captured instead of read from anywhere, so the setter gets from-based values
// however late the tween begins.
TweenHandle Tweens::Float(float from, float to, float duration, std::function<void(float)> setter,
                          std::weak_ptr<const void> life) {
    CheckDuration("Float", duration);
    if (!setter) throw std::invalid_argument("Tweens::Float: the setter is empty");
    return Start(std::make_shared<ValueTween<float>>(
        duration, std::move(life), [from] { return from; },
        [setter = std::move(setter)](const float& value) { setter(value); }, to));
}

// The wait is the tween's duration, not its delay_, so it fills that much room in a sequence. An
// empty call is accepted and simply not run.
TweenHandle Tweens::Delay(float seconds, std::function<void()> call) {
    CheckDuration("Delay", seconds);
    auto tween = std::make_shared<ValueTween<float>>(
        seconds, std::weak_ptr<const void>{}, [] { return 0.0f; }, [](const float&) {}, 0.0f);
    tween->OnComplete(std::move(call));
    return Start(tween);
}

SequenceHandle Tweens::Sequence() {
    // The qualifier is needed because inside Tweens the name Sequence means this method.
    return Start(std::make_shared<engine::Sequence>());
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    if (!(scaledDt >= 0) || !(unscaledDt >= 0))
        throw std::invalid_argument("Tweens::Update: frame times must be >= 0, got " +
                                    std::to_string(scaledDt) + " scaled and " + std::to_string(unscaledDt) +
                                    " unscaled");
    // By index over the tweens present at the start: callbacks may append new ones meanwhile.
    size_t count = active_.size();
    // The second bound matters when a callback calls Clear, which empties active_ in the middle of
    // the loop.
    for (size_t i = 0; i < count && i < active_.size(); ++i) {
        TweenHandle tween = active_[i];  // kept alive through its own callbacks
        // Without the inSequence_ test, a tween added to a sequence would be advanced twice, once
        // here and once by its sequence.
        if (tween->IsActive() && !tween->inSequence_)
            tween->Advance(tween->unscaled_ ? unscaledDt : scaledDt);
    }
    std::erase_if(active_, [](const TweenHandle& t) { return !t->IsActive() || t->inSequence_; });
}

void Tweens::Clear() {
    std::vector<TweenHandle> stopping;
    // Emptying active_ first keeps the walk below separate from the live list. Children killed
    // along with their sequence are inactive if they turn up here later, and Kill ignores them.
    stopping.swap(active_);
    for (auto& tween : stopping) tween->Kill();
}

// Counts instead of taking the size, because finished and claimed tweens stay listed until Update
// removes them.
int Tweens::Count() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const TweenHandle& t) {
        return t->IsActive() && !t->inSequence_;
    }));
}

}  // namespace engine
