/*
 * Plays a list of tweens, pauses and callbacks against one clock. Adding only records items; Begin
 * fixes their start times through Layout, and from then on Apply passes the timeline time to each
 * item through Drive. last_ holds the time of the previous step, which decides the direction of
 * travel and which callbacks are crossed. Adding is refused once the sequence has started, because
 * the start times are not worked out again.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

// The base duration stays 0 and unused, since Duration is overridden to measure the items.
Sequence::Sequence() : Tween(0, {}, Ease::Linear) {}

Sequence& Sequence::Append(TweenHandle tween) {
    Add(std::move(tween), false, "Append");
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    Add(std::move(tween), true, "Join");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    CheckOpen("AppendInterval");
    if (!(seconds >= 0) || !std::isfinite(seconds))
        throw std::invalid_argument(
            "Sequence::AppendInterval: the interval must be a finite number of seconds >= 0, got " +
            std::to_string(seconds));
    items_.push_back({.interval = seconds});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    CheckOpen("AppendCallback");
    if (!call) throw std::invalid_argument("Sequence::AppendCallback: the callback is empty");
    items_.push_back({.call = std::move(call)});
    return *this;
}

void Sequence::CheckOpen(const char* operation) const {
    if (started_ || killed_ || complete_)
        throw std::logic_error(std::string("Sequence::") + operation +
                               ": the sequence has already started; add everything before it runs");
}

void Sequence::Add(TweenHandle tween, bool joined, const char* operation) {
    CheckOpen(operation);
    std::string where = std::string("Sequence::") + operation + ": ";
    if (!tween) throw std::invalid_argument(where + "the tween is empty");
    // Contains also searches nested sequences, so a cycle cannot form at a deeper level and make
    // Span or Goto recurse without end.
    if (tween->Contains(this)) throw std::logic_error(where + "a sequence cannot contain itself");
    if (tween->inSequence_) throw std::logic_error(where + "the tween is already in a sequence");
    // elapsed_ > 0 catches a tween that has spent clock time in its delay but has not started yet.
    if (tween->started_ || tween->elapsed_ > 0 || !tween->IsActive())
        throw std::logic_error(where + "the tween has already run; add it right after making it");
    // Its infinite Span would push every later appended item out of reach.
    if (tween->loops_ < 0) throw std::logic_error(where + "an endless tween cannot be part of a sequence");
    // From here Tweens::Update skips the tween and drops it from its own list; items_ keeps it
    // alive.
    tween->inSequence_ = true;
    items_.push_back({.tween = std::move(tween), .joined = joined});
}

std::vector<float> Sequence::Layout() const {
    std::vector<float> starts;
    float end = 0;  // end of everything placed so far
    for (const Item& item : items_) {
        // Appending A (2 s), joining B (3 s) and appending C gives starts 0, 0 and 3: B shares A's
        // start, and C waits for the longer of the two.
        starts.push_back(item.tween && item.joined && !starts.empty() ? starts.back() : end);
        end = std::max(end, starts.back() + (item.tween ? item.tween->Span() : item.interval));
    }
    starts.push_back(end);
    return starts;
}

float Sequence::Duration() const {
    return started_ ? length_ : Layout().back();
}

void Sequence::Begin() {
    std::vector<float> starts = Layout();
    for (size_t i = 0; i < items_.size(); ++i) items_[i].start = starts[i];
    length_ = starts.back();
}

void Sequence::Drive(Item& item, float time) {
    // A tween not yet reached is left alone so that it reads its start value on arrival. One that
    // has started is driven even before its start time, where the clamp takes it back to 0.
    if (item.call) {
        if (Crossed(item.start, last_, time)) item.call();
    } else if (item.tween && (item.tween->started_ || time >= item.start)) {
        item.tween->Goto(std::clamp(time - item.start, 0.0f, item.tween->Span()));
    }
}

void Sequence::Apply(float /*progress*/, float time) {
    // Forwards the later items act last, backwards the earlier ones, so that tweens of the same value
    // hand over in timeline order.
    if (time >= last_) {
        for (size_t i = 0; i < items_.size() && !killed(); ++i) Drive(items_[i], time);
    } else {
        for (size_t i = items_.size(); i-- > 0 && !killed();) Drive(items_[i], time);
    }
    // Updated after the items are driven, because Drive compares the new time with the old one.
    last_ = time;
}

void Sequence::Wrapped(bool toStart) {
    // Rewinding runs from last to first, so where several tweens share a value the earliest has
    // the final say. With last_ at -1, a callback at time 0 is crossed again in the next loop.
    if (toStart) {
        for (size_t i = items_.size(); i-- > 0 && !killed();)
            if (items_[i].tween && items_[i].tween->started_) items_[i].tween->Goto(0);
        last_ = -1;
    } else {
        // Playing backwards enters a loop at its end, so every tween goes to its full span first.
        // Infinity lets a callback at the very end count as crossed.
        for (size_t i = 0; i < items_.size() && !killed(); ++i)
            if (items_[i].tween) items_[i].tween->Goto(items_[i].tween->Span());
        last_ = std::numeric_limits<float>::infinity();
    }
}

// The children have no other driver, so they are killed along with the sequence; those already
// completed ignore it.
void Sequence::Stopped() {
    for (Item& item : items_)
        if (item.tween) item.tween->Kill();
}

bool Sequence::Contains(const Tween* tween) const {
    if (tween == this) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& item) { return item.tween && item.tween->Contains(tween); });
}

}  // namespace engine
