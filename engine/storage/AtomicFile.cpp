#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "engine/storage/FileMessages.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes all of `text` to a new `file`, synced to the disk, or returns why it could not.
std::optional<std::string> WriteSynced(const fs::path& file, const std::string& text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + Quoted(file) + " (" + SystemError() + ")";
    std::optional<std::string> problem;
    for (size_t written = 0; written < text.size() && !problem;) {
        ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR)
            problem = "cannot write " + Quoted(file) + " (" + SystemError() + ")";
        if (count > 0) written += static_cast<size_t>(count);
    }
    if (!problem && ::fsync(fd) != 0) problem = "cannot sync " + Quoted(file) + " (" + SystemError() + ")";
    if (::close(fd) != 0 && !problem) problem = "cannot close " + Quoted(file) + " (" + SystemError() + ")";
    return problem;
}

// Makes a finished rename survive a power cut; the save already happened, so failures are ignored.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& file, const std::string& text) {
    static std::atomic<int> written = 0;
    fs::path temporary = file;
    temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++written);
    std::optional<std::string> problem = WriteSynced(temporary, text);
    std::error_code error;
    if (!problem) {
        fs::rename(temporary, file, error);
        if (error) problem = "cannot rename " + Quoted(temporary) + " over it (" + error.message() + ")";
    }
    if (problem) {
        // Only our own half-written copy goes; the file is untouched.
        fs::remove(temporary, error);
        return problem;
    }
    SyncFolder(file.parent_path());
    return std::nullopt;
}

}  // namespace engine
