#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// What the layers above the engine keep per world, one object of each type, made on first use: the
// current instance of a kind of component (as a Ref), the subscriber lists of game-wide notifications,
// the mesh thread. They live as long as the world, so a scene load keeps them; a new world starts empty.
// Main thread only.
class WorldContext {
public:
    WorldContext() = default;
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;
    // The last made goes first.
    ~WorldContext();

    template <class T>
    T& Get() {
        const size_t index = SlotOf<T>();
        if (index >= slots_.size()) slots_.resize(index + 1);
        std::shared_ptr<void>& slot = slots_[index];
        if (!slot) {
            slot = std::make_shared<T>();
            made_.push_back(index);
        }
        return *static_cast<T*>(slot.get());
    }

private:
    // Slot numbers are handed out once per type and process; the objects are the world's.
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }

    std::vector<std::shared_ptr<void>> slots_;
    std::vector<size_t> made_;  // slot numbers in the order their objects were made
};

}  // namespace engine
