/*
 * Loads the store from a JSON file and saves it back under an exclusive lock. Load passes the text
 * through ReadFile and ParseStoreJson, and hands a file that fails either step to MoveAside. Save
 * makes the folder, takes the lock and then replaces the file atomically. Two flags carry refusals
 * forward: saveBlocked_ from a failed MoveAside and lockRefused_ from a failed Lock, and neither
 * is reset.
 */
#include "engine/storage/FileStoreBackend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileMessages.h"
#include "engine/storage/StoreJson.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The whole file, or the reason it could not be read.
std::optional<std::string> ReadFile(const fs::path& file, std::string& text) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot be opened (" + SystemError() + ")";
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
    std::optional<std::string> problem;
    // The message is built before the close, which could change errno.
    if (count < 0) problem = "cannot be read (" + SystemError() + ")";
    ::close(fd);
    return problem;
}

}  // namespace

FileStoreBackend::FileStoreBackend(fs::path file) : file_(std::move(file)) {}

FileStoreBackend::~FileStoreBackend() {
    // Closing the descriptor releases the lock; the lock file itself stays on disk.
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool FileStoreBackend::Lock() {
    if (lockFd_ >= 0) return true;
    if (lockRefused_) return false;
    fs::path lock = file_;
    lock += ".lock";
    // Close-on-exec keeps a program started by the game from inheriting the descriptor and holding
    // the lock after the game ends.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Remembering the refusal makes later saves return at once, without another attempt or
        // message.
        lockRefused_ = true;
        Log::Error("not saving store file " + Quoted(file_) + ": cannot open its lock " + Quoted(lock) +
                   " (" + SystemError() + ")");
        return false;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of stalling the game until
    // the other one exits.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lockRefused_ = true;
        std::string why = errno == EWOULDBLOCK
                              ? "another game on this data folder holds its lock " + Quoted(lock)
                              : "cannot lock " + Quoted(lock) + " (" + SystemError() + ")";
        ::close(fd);
        Log::Warning("not saving store file " + Quoted(file_) + ": " + why +
                     "; this game's progress will not be kept");
        return false;
    }
    lockFd_ = fd;
    // With the lock held no one else saves: what temporary copies remain were left by a crash.
    std::error_code error;
    // For store.json this matches store.json.tmp.4711.2 but not store.json.lock. The sweep runs
    // before this save creates its own temporary copy, so it cannot remove that.
    const std::string prefix = file_.filename().string() + ".tmp";
    for (const auto& entry :
         fs::directory_iterator(file_.parent_path().empty() ? "." : file_.parent_path(), error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), error);
    return true;
}

std::map<std::string, StoreValue> FileStoreBackend::Load() {
    std::error_code error;
    // A missing file is a normal first run and gives an empty store without a message.
    // symlink_status does not follow links, so a dangling link counts as present and is moved
    // aside when it fails to open.
    if (!fs::exists(fs::symlink_status(file_, error))) return {};
    std::string text;
    if (auto problem = ReadFile(file_, text)) {
        MoveAside(*problem);
        return {};
    }
    auto parsed = ParseStoreJson(text);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        MoveAside(*problem);
        return {};
    }
    return std::get<std::map<std::string, StoreValue>>(std::move(parsed));
}

void FileStoreBackend::MoveAside(const std::string& problem) {
    fs::path aside = file_;
    aside += ".corrupt";
    std::error_code error;
    // A rename would silently replace an earlier copy, so a free name is sought first: with
    // .corrupt and .corrupt.1 taken, n reaches 2 and .corrupt.2 is used.
    for (int n = 1; fs::exists(fs::symlink_status(aside, error)); ++n) {
        aside = file_;
        aside += ".corrupt." + std::to_string(n);
    }
    fs::rename(file_, aside, error);
    if (error) {
        saveBlocked_ = true;
        Log::Warning("store file " + Quoted(file_) + " " + problem + "; it could not be moved to " +
                     Quoted(aside) + " (" + error.message() +
                     "), so it will not be saved over; starting empty");
        return;
    }
    Log::Warning("store file " + Quoted(file_) + " " + problem + "; moved it to " + Quoted(aside) +
                 " and started empty");
}

void FileStoreBackend::Save(const std::map<std::string, StoreValue>& entries) {
    if (saveBlocked_) {
        Log::Error("not saving store file " + Quoted(file_) +
                   ": the unreadable file there was not moved aside");
        return;
    }
    std::string text = StoreToJson(entries, "store file " + Quoted(file_));
    std::error_code error;
    fs::path folder = file_.parent_path();
    // The folder must exist before Lock, which creates its lock file there. An empty parent means
    // the current folder and needs no creating.
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) {
        Log::Error("cannot save store file " + Quoted(file_) + ": cannot create its folder (" +
                   error.message() + ")");
        return;
    }
    // Lock has already logged the reason when it refuses.
    if (!Lock()) return;
    if (std::optional<std::string> problem = WriteFileAtomically(file_, text))
        Log::Error("cannot save store file " + Quoted(file_) + ": " + *problem);
}

}  // namespace engine
