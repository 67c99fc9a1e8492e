/*
 * Keeps the last saved map in place of a file: Load returns a copy, Save replaces the whole map
 * and counts the call.
 */
#include "engine/storage/MemoryStoreBackend.h"

#include <utility>

namespace engine {

MemoryStoreBackend::MemoryStoreBackend(std::map<std::string, StoreValue> initial)
    : saved_(std::move(initial)) {}

std::map<std::string, StoreValue> MemoryStoreBackend::Load() {
    return saved_;
}

void MemoryStoreBackend::Save(const std::map<std::string, StoreValue>& entries) {
    saved_ = entries;
    ++saveCount_;
}

}  // namespace engine
