#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequenceHandle = std::shared_ptr<Sequence>;

// Tweens, pauses and calls played one after another on one timeline; the sequence itself loops, delays,
// runs unscaled and is killed like any tween. A tween added to it is driven by it alone and takes its
// start value when the timeline reaches it. Content is added before the sequence starts. Its ease applies
// to the whole timeline and is Linear unless set, so that pauses and calls keep their times.
class Sequence : public Tween {
public:
    Sequence();

    // At the end of the timeline. The Tween& forms take what the chained setters return.
    Sequence& Append(TweenHandle tween);
    Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    // At the same time as the last thing added (tween, pause or call); the timeline grows if it ends later.
    Sequence& Join(TweenHandle tween);
    Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    Sequence& AppendInterval(float seconds);
    // Called whenever the timeline passes this point, in either direction.
    Sequence& AppendCallback(std::function<void()> call);

    float Duration() const override;

protected:
    void Begin() override;
    void Apply(float progress, float time) override;
    void Wrapped(bool toStart) override;
    void Stopped() override;
    bool Contains(const Tween* tween) const override;

private:
    struct Item {
        TweenHandle tween = nullptr;           // or
        std::function<void()> call = nullptr;  // or a pause of `interval` seconds
        float interval = 0;
        bool joined = false;
        float start = 0;  // set when the sequence begins
    };

    void Add(TweenHandle tween, bool joined, const char* operation);
    void CheckOpen(const char* operation) const;
    // Where each item starts on the timeline, then the timeline's length.
    std::vector<float> Layout() const;
    void Drive(Item& item, float time);

    std::vector<Item> items_;
    float length_ = 0;  // fixed when the sequence begins
    float last_ = -1;   // timeline time last shown; below 0 before the start
};

}  // namespace engine
