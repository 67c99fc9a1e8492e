#pragma once

#include <vector>

namespace engine {

class Animator;

// The world's playing animators: those enabled on an active object, which register themselves as they
// become so, so that the frame steps them without searching the world.
class Animation {
public:
    Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    // Steps every animator in the order it registered, by scaled time or, for those set so, unscaled time.
    // Clip events may switch animators on and off meanwhile: one switched off is not stepped again, one
    // switched on first moves in the next update.
    void Update(float scaledDeltaTime, float unscaledDeltaTime);
    int Count() const;

private:
    // A removed animator leaves a hole, closed at the next update, so that removing during an update is safe.
    std::vector<Animator*> animators_;
};

}  // namespace engine
