#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/storage/StoreBackend.h"

namespace engine {

// Keeps the entries in one JSON object file: integers are ints, numbers with a fraction or an
// exponent are floats ({"currentLevel": 3, "skinprogress": 0.25, "volume": 1.0}).
//
// Saving writes a temporary file of a name no other saver uses ("<file>.tmp.<pid>.<n>") beside the
// file, syncs it and renames it over the file, so a crash leaves either the old or the new file. The
// first save takes a lock on "<file>.lock", held while the backend lives: a second game on the same
// data folder says once that it will not save, and never tears the store. Temporary copies left by a
// crash go when the lock is taken. A file that cannot be read or understood is moved aside
// to "<file>.corrupt" (or ".corrupt.1", ".corrupt.2", ...), logged as a warning, and the store
// starts empty. Nothing is ever deleted. Failures to save are logged as errors, not thrown: the
// values stay in memory and the next save tries again.
class FileStoreBackend : public StoreBackend {
public:
    explicit FileStoreBackend(std::filesystem::path file);
    ~FileStoreBackend() override;
    FileStoreBackend(const FileStoreBackend&) = delete;
    FileStoreBackend& operator=(const FileStoreBackend&) = delete;

    std::map<std::string, StoreValue> Load() override;
    void Save(const std::map<std::string, StoreValue>& entries) override;

    const std::filesystem::path& File() const { return file_; }

private:
    void MoveAside(const std::string& problem);
    // Takes the lock on the first call; false (said once) while another game holds it.
    bool Lock();

    std::filesystem::path file_;
    // Set when a bad file could not be moved aside: saving then would overwrite it.
    bool saveBlocked_ = false;
    int lockFd_ = -1;
    bool lockRefused_ = false;
};

}  // namespace engine
