#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/storage/StoreBackend.h"

namespace engine {

// Keeps the entries in one JSON object file: integers are ints, numbers with a fraction or an
// exponent are floats ({"currentLevel": 3, "skinprogress": 0.25, "volume": 1.0}).
//
// Saving writes "<file>.tmp" beside the file, syncs it and renames it over the file, so a crash
// leaves either the old or the new file. A file that cannot be read or understood is moved aside
// to "<file>.corrupt" (or ".corrupt.1", ".corrupt.2", ...), logged as a warning, and the store
// starts empty. Nothing is ever deleted. Failures to save are logged as errors, not thrown: the
// values stay in memory and the next save tries again.
class FileStoreBackend : public StoreBackend {
public:
    explicit FileStoreBackend(std::filesystem::path file);

    std::map<std::string, StoreValue> Load() override;
    void Save(const std::map<std::string, StoreValue>& entries) override;

    const std::filesystem::path& File() const { return file_; }

private:
    void MoveAside(const std::string& problem);

    std::filesystem::path file_;
    // Set when a bad file could not be moved aside: saving then would overwrite it.
    bool saveBlocked_ = false;
};

}  // namespace engine
