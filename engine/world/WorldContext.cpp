/*
 * Tears down a world's objects newest first and numbers types from one process-wide counter.
 */
#include "engine/world/WorldContext.h"

#include <atomic>

namespace engine {

WorldContext::~WorldContext() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) slots_[*it].reset();
}

size_t WorldContext::NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace engine
