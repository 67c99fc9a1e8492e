/*
 * Formats paths and errno as message text; SystemError must run before another call changes errno.
 */
#include "engine/storage/FileMessages.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string SystemError() {
    return std::strerror(errno);
}

}  // namespace engine
