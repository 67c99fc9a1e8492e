#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Writes `text` to a temporary file of a name of its own beside `file` ("<file>.tmp.<pid>.<n>"), syncs
// it to the disk and renames it over `file`, so a crash leaves either the old file or the new one.
// Returns why it could not, or empty; on a failure `file` is untouched and the temporary copy removed.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

}  // namespace engine
