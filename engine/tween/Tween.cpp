/*
 * Drives one animation from a clock. Goto turns clock time into a play position past the delay and
 * calls Begin on the first step that gets there; MoveTo walks the loops between the old and new
 * positions, and Render passes the eased result to the subclass's Apply. elapsed_ includes the
 * delay, position_ does not. Apply, Wrapped and the callbacks may kill the tween, so MoveTo tests
 * killed_ again before it goes on to another loop or callback.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

bool HasOwner(const std::weak_ptr<const void>& life) {
    // An empty weak_ptr and one whose owner has gone both read as expired; only ownership tells them apart.
    std::weak_ptr<const void> none;
    return life.owner_before(none) || none.owner_before(life);
}

}  // namespace

// HasOwner reads the member life_, which is already set because it is declared before bound_; keep
// that order in the class.
Tween::Tween(float duration, std::weak_ptr<const void> life, Ease ease)
    : duration_(duration), ease_(ease), life_(std::move(life)), bound_(HasOwner(life_)) {}

Tween::~Tween() = default;

bool Tween::IsActive() const {
    return !killed_ && !complete_ && !TargetGone();
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops == 0 || loops < -1)
        throw std::invalid_argument("Tween::SetLoops: loops must be -1 (endless) or at least 1, got " +
                                    std::to_string(loops));
    // Sequence::Add refuses endless tweens; this covers a change made after the tween was added.
    if (loops == -1 && inSequence_)
        throw std::logic_error("Tween::SetLoops: a tween in a sequence cannot loop endlessly");
    loops_ = loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds))
        throw std::invalid_argument(
            "Tween::SetDelay: the delay must be a finite number of seconds >= 0, got " +
            std::to_string(seconds));
    delay_ = seconds;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    onUpdate_ = std::move(call);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    onComplete_ = std::move(call);
    return *this;
}

Tween& Tween::OnWaypoint(std::function<void(int)> call) {
    onWaypoint_ = std::move(call);
    return *this;
}

void Tween::RaiseWaypoint(int index) {
    if (onWaypoint_) onWaypoint_(index);
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        // A tween killed before its first step still needs its start values before it can be shown
        // at its end.
        bool justBegun = !started_;
        if (justBegun) {
            started_ = true;
            Begin();
        }
        if (loops_ >= 0) {
            MoveTo(PlayTime(), justBegun);
        } else {
            // Under Yoyo an odd loop ends back at the start value, so that is where it stops.
            if (Duration() > 0) Render(LoopOf(position_), Duration());
            complete_ = true;
            if (onComplete_) onComplete_();
        }
    }
    killed_ = true;
    Stopped();
}

void Tween::Goto(float time) {
    if (killed_) return;
    if (TargetGone()) {
        killed_ = true;
        Stopped();
        return;
    }
    elapsed_ = time;
    bool justBegun = false;
    if (!started_) {
        // elapsed_ has been stored by now, so the delay keeps counting down while Begin waits.
        if (time < delay_) return;
        started_ = true;
        justBegun = true;
        Begin();
    }
    // With a delay of 1 and two loops of 0.5 s, time 1.7 gives position 0.7, which is 0.2 s into
    // the second loop.
    MoveTo(std::clamp(time - delay_, 0.0f, PlayTime()), justBegun);
}

void Tween::MoveTo(float position, bool justBegun) {
    float d = Duration();
    bool atEnd = loops_ >= 0 && position >= PlayTime();
    if (d <= 0) {
        // Nothing to play: the end value at once.
        if (!justBegun) return;
        position_ = position;
        Apply(1, 0);
    } else {
        // The first step has to render even at position 0, since position_ already holds 0 then.
        if (!justBegun && position == position_) return;
        // With 1 s Restart loops, a step from 0.8 to 2.3 renders loop 0 and loop 1 at their ends,
        // wrapping after each, and then loop 2 at 0.3.
        int from = LoopOf(position_), to = LoopOf(position);
        // Every loop passed on the way ends where it should, so a long step never skips an end value or a
        // callback inside a sequence.
        for (int k = from; k < to && !killed_; ++k) {
            Render(k, d);
            if (loopType_ == LoopType::Restart) Wrapped(true);
        }
        for (int k = from; k > to && !killed_; --k) {
            Render(k, 0);
            if (loopType_ == LoopType::Restart) Wrapped(false);
        }
        if (killed_) return;
        position_ = position;
        // The very end is rendered as such: rounding in the loop arithmetic must not stop short of it.
        Render(to, atEnd ? d : position - static_cast<float>(to) * d);
    }
    if (killed_) return;
    if (onUpdate_) onUpdate_();
    if (killed_) return;
    if (atEnd && !complete_) {
        complete_ = true;
        if (onComplete_) onComplete_();
    } else if (!atEnd) {
        // A sequence can move a finished tween back, so completion is undone and OnComplete can
        // run again on the next arrival.
        complete_ = false;
    }
    if (loops_ < 0 && d > 0) {
        // Endless clocks drop whole forward-and-back cycles so that float time keeps its precision.
        float cycle = 2 * d;
        // Dropping an even number of loops keeps the Yoyo direction: with d = 1, position 5.5
        // becomes 1.5, and loops 5 and 1 are both odd. elapsed_ shifts by the same amount so the
        // next step continues from there.
        if (position_ >= cycle) {
            float shift = std::floor(position_ / cycle) * cycle;
            position_ -= shift;
            elapsed_ -= shift;
        }
    }
}

void Tween::Render(int loop, float localTime) {
    float d = Duration();
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) localTime = d - localTime;
    // Both callers make sure that d is above 0 before this division.
    float eased = EaseValue(ease_, localTime / d);
    Apply(eased, ease_ == Ease::Linear ? localTime : eased * d);
}

int Tween::LoopOf(float position) const {
    int loop = static_cast<int>(std::floor(position / Duration()));
    // The exact end belongs to the last loop: position 3 of three 1 s loops gives 3 here, which is
    // cut to 2.
    return loops_ >= 0 ? std::min(loop, loops_ - 1) : loop;
}

float Tween::PlayTime() const {
    return loops_ < 0 ? std::numeric_limits<float>::infinity() : Duration() * static_cast<float>(loops_);
}

}  // namespace engine
