/*
 * Appends JSON lines to an optional file that is opened and closed within each call, so no handle
 * stays open between lines.
 */
#include "engine/services/AnalyticsFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

AnalyticsFile::AnalyticsFile(std::optional<std::filesystem::path> path) : path_(std::move(path)) {}

void AnalyticsFile::Append(const Line& line) const {
    if (!path_) return;
    std::error_code error;
    // The result is not checked here: if the folder is still missing, the open below fails and is
    // logged.
    if (path_->has_parent_path()) std::filesystem::create_directories(path_->parent_path(), error);
    // One write of the whole line, so a crash leaves at most a torn last line.
    std::string text = line.dump() + "\n";
    std::ofstream out(*path_, std::ios::app | std::ios::binary);
    // Flushing now brings a write failure into the check below; left to the destructor, it would
    // go unseen.
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size())).flush();
    if (!out)
        Log::Error("cannot append to analytics file '" + path_->string() + "' (" + std::strerror(errno) +
                   ")");
}

std::string AnalyticsFile::Now() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // The text takes 20 characters and a terminator, well within the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace engine
