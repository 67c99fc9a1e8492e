#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

// Restart plays every loop forwards; Yoyo plays every second loop backwards.
enum class LoopType { Restart, Yoyo };

class Tween;
using TweenHandle = std::shared_ptr<Tween>;

// An animation of one value over a duration, made by Tweens (or a sequence of them). It takes its start
// value when it starts running: after its delay, or when its sequence reaches it. A tween bound to an
// object (a transform's, or the `life` given to a float) stops quietly, without callbacks, once that
// object is gone. The setters return the tween so that they chain.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // Stops the tween. With `complete` it first jumps to its end value (an endless tween to the end of
    // its current loop) and runs OnComplete. Does nothing once it has stopped or completed.
    void Kill(bool complete = false);
    // Waiting, delayed or running: not killed, not completed and its target still alive.
    bool IsActive() const;
    bool IsComplete() const { return complete_; }

    Tween& SetEase(Ease ease);
    // `loops` plays in all, -1 for endless. An endless tween never completes.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time, so it goes on while the time scale is 0. A tween in a sequence follows the
    // sequence's clock instead.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetDelay(float seconds);
    // After every step that changed the value.
    Tween& OnUpdate(std::function<void()> call);
    Tween& OnComplete(std::function<void()> call);
    // Path tweens: called with the index of each path point reached. As in the common tween libraries the
    // path begins with the position the tween starts from, so index 0 comes at the start and the i-th
    // given point (from 0) is reached as i + 1: the index is the number of given points passed.
    Tween& OnWaypoint(std::function<void(int)> call);

    Ease ease() const { return ease_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool unscaled() const { return unscaled_; }
    float delay() const { return delay_; }
    // One loop, in seconds.
    virtual float Duration() const { return duration_; }

protected:
    // A non-empty `life` binds the tween to the object that owns it.
    explicit Tween(float duration, std::weak_ptr<const void> life = {}, Ease ease = Ease::OutQuad);

    // Once, when the tween starts running: takes the start values.
    virtual void Begin() = 0;
    // Shows the value at an eased progress: 0 at the start, 1 at the end, outside [0, 1] when the ease
    // overshoots. `time` is the same in seconds of the loop, exact for a Linear ease, so that marks on a
    // timeline are met on the frame that reaches them.
    virtual void Apply(float progress, float time) = 0;
    // A Restart loop jumps back to the start (`toStart`), or to the end when a sequence plays it backwards.
    virtual void Wrapped(bool /*toStart*/) {}
    // After the tween has been killed.
    virtual void Stopped() {}
    // Whether `tween` is this one or is driven by it.
    virtual bool Contains(const Tween* tween) const { return tween == this; }

    void RaiseWaypoint(int index);
    bool killed() const { return killed_; }
    // Whether a mark is passed when the value moves from `from` to `to`, in either direction: marks in
    // (from, to] going forwards, [to, from) going backwards, so a mark at a turning point counts once.
    static bool Crossed(float mark, float from, float to) {
        return from < to ? from < mark && mark <= to : to <= mark && mark < from;
    }

private:
    friend class Tweens;
    friend class Sequence;

    // Moves the clock to `time` seconds after the tween was reached, its delay included.
    void Goto(float time);
    void Advance(float dt) { Goto(elapsed_ + dt); }
    // Moves the play position (time past the delay) to `position`, loop by loop.
    void MoveTo(float position, bool justBegun);
    void Render(int loop, float localTime);
    int LoopOf(float position) const;
    // All loops, without the delay; infinite when endless.
    float PlayTime() const;
    // Delay plus all loops: the room it takes in a sequence.
    float Span() const { return delay_ + PlayTime(); }
    bool TargetGone() const { return bound_ && life_.expired(); }

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    bool unscaled_ = false;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    std::function<void(int)> onWaypoint_;

    std::weak_ptr<const void> life_;
    bool bound_;
    float elapsed_ = 0;   // clock since the tween was reached, delay included
    float position_ = 0;  // play position past the delay
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
};

}  // namespace engine
