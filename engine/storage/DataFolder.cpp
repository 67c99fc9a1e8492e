#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {

// The variable's value, or empty when it is unset or set to "".
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    if (std::string dir = Variable("ARCHERS_DATA_DIR"); !dir.empty()) return dir;
    if (std::string dir = Variable("XDG_DATA_HOME"); !dir.empty())
        return std::filesystem::path(dir) / "archers";
    if (std::string dir = Variable("HOME"); !dir.empty()) {
        return std::filesystem::path(dir) / ".local" / "share" / "archers";
    }
    return "./archers-data";
}

}  // namespace engine
