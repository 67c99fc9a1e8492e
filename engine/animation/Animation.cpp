/*
 * Steps the registered animators in the order they were added. Removing one only nulls its entry,
 * and the next update erases such holes before its loop starts, so indices stay valid while clip
 * events add or remove animators.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

void Animation::Add(Animator& animator) {
    animators_.push_back(&animator);
}

void Animation::Remove(Animator& animator) {
    std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
}

void Animation::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    std::erase(animators_, nullptr);
    // Taken before the loop, so an animator that an event appends is not reached in this pass.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        // The next model's bones lie elsewhere on the heap: fetched while this one is posed.
        if (i + 1 < count && animators_[i + 1]) animators_[i + 1]->Prefetch();
        if (Animator* a = animators_[i]) a->Step(a->updateUnscaled() ? unscaledDeltaTime : scaledDeltaTime);
    }
}

int Animation::Count() const {
    return static_cast<int>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
