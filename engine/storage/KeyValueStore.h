#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/StoreBackend.h"

namespace engine {

// The device's small persistent settings and progress. Entries are loaded once at construction;
// writes stay in memory until Save().
//
// Each key holds an int or a float, whichever was set last. An int read with GetFloat converts;
// a float read with GetInt gives the default, since truncating it silently would hide a mix-up.
class KeyValueStore {
public:
    explicit KeyValueStore(std::unique_ptr<StoreBackend> backend);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    // A value read as the key's for this run only: saves keep what the key held before, until the key
    // is set or deleted.
    void SetIntForRun(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Hands every entry to the backend, even when nothing changed.
    void Save();

private:
    std::unique_ptr<StoreBackend> backend_;
    std::map<std::string, StoreValue> entries_;
    // The keys set for this run, with what they held before (nothing: absent).
    std::map<std::string, std::optional<StoreValue>> runOnly_;
};

}  // namespace engine
