#pragma once

#include <map>
#include <string>

#include "engine/storage/StoreBackend.h"

namespace engine {

// Keeps the saved entries in memory: for tests, and for runs that must leave nothing on disk.
class MemoryStoreBackend : public StoreBackend {
public:
    explicit MemoryStoreBackend(std::map<std::string, StoreValue> initial = {});

    std::map<std::string, StoreValue> Load() override;
    void Save(const std::map<std::string, StoreValue>& entries) override;

    const std::map<std::string, StoreValue>& Saved() const { return saved_; }
    int SaveCount() const { return saveCount_; }

private:
    std::map<std::string, StoreValue> saved_;
    int saveCount_ = 0;
};

}  // namespace engine
