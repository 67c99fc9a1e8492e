#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/storage/StoreBackend.h"

// Keeps the entries in the page's local storage under one key, in the store file's JSON form, so they
// survive a reload. An entry that cannot be read is copied to "<key>.corrupt" (or ".corrupt.1", ...)
// with a warning and the store starts empty; nothing is ever deleted. When the storage refuses a write
// (disabled, full), the error is logged and the values stay in memory for the next save.
class LocalStorageBackend : public engine::StoreBackend {
public:
    static constexpr const char* DEFAULT_KEY = "archers.store";
    // The device's settings, apart from the game's store.
    static constexpr const char* SETTINGS_KEY = "archers.settings";

    explicit LocalStorageBackend(std::string key = DEFAULT_KEY);

    std::map<std::string, engine::StoreValue> Load() override;
    void Save(const std::map<std::string, engine::StoreValue>& entries) override;

private:
    void SetAside(const std::string& text, const std::string& problem);

    std::string key_;
    // Set when a bad entry could not be copied aside: saving then would overwrite it.
    bool saveBlocked_ = false;
};

// One entry of the page's local storage; empty when absent or when storage is turned off.
std::optional<std::string> ReadLocalStorage(const std::string& key);
// Empty when stored, else the browser's reason.
std::optional<std::string> WriteLocalStorage(const std::string& key, const std::string& value);
