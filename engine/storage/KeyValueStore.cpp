/*
 * Serves reads and writes from a map loaded at construction and passes it to the backend on Save.
 * Values set for this run sit in the same map, while runOnly_ remembers what Save must put back in
 * their place.
 */
#include "engine/storage/KeyValueStore.h"

#include <utility>

namespace engine {

// The backend must not be null. It is declared before entries_, so it is ready when Load is
// called.
KeyValueStore::KeyValueStore(std::unique_ptr<StoreBackend> backend)
    : backend_(std::move(backend)), entries_(backend_->Load()) {}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    return std::visit([](auto value) { return static_cast<float>(value); }, it->second);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    // An ordinary set ends the run-only state, so the new value is saved.
    runOnly_.erase(key);
    entries_[key] = value;
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    runOnly_.erase(key);
    entries_[key] = value;
}

void KeyValueStore::SetIntForRun(const std::string& key, int value) {
    // Only the first call records the old value: with 3 stored, setting 5 and then 7 for the run
    // still keeps 3 for saving.
    if (!runOnly_.contains(key)) {
        auto it = entries_.find(key);
        runOnly_[key] = it == entries_.end() ? std::nullopt : std::optional<StoreValue>(it->second);
    }
    entries_[key] = value;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return entries_.contains(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    runOnly_.erase(key);
    entries_.erase(key);
}

void KeyValueStore::DeleteAll() {
    runOnly_.clear();
    entries_.clear();
}

void KeyValueStore::Save() {
    if (runOnly_.empty()) return backend_->Save(entries_);
    // The old values are restored in a copy, so the running game goes on reading its run-only
    // ones.
    auto saved = entries_;
    for (const auto& [key, before] : runOnly_) {
        if (before)
            saved[key] = *before;
        else
            saved.erase(key);
    }
    backend_->Save(saved);
}

}  // namespace engine
