/*
 * Maps asset paths to files through the kind table and reads their text. Exists and LoadText try
 * the held texts first, by exact path, so a held text wins over its file and needs no mapped kind;
 * the rest goes through Resolve.
 */
#include "engine/assets/Assets.h"

#include "engine/core/JsonFields.h"

namespace engine {

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

void Assets::MapKind(const std::string& kind, const std::string& folder, const std::string& extension) {
    kinds_[kind] = {folder, extension};
}

std::optional<std::filesystem::path> Assets::Resolve(const std::string& assetPath) const {
    auto slash = assetPath.find('/');
    if (slash == std::string::npos) return std::nullopt;
    auto kind = kinds_.find(assetPath.substr(0, slash));
    if (kind == kinds_.end()) return std::nullopt;
    // Only the first slash splits, so the name may hold subfolders.
    std::filesystem::path name(assetPath.substr(slash + 1));
    // Asset names are plain relative names inside their folder.
    if (name.empty() || name.is_absolute()) return std::nullopt;
    for (const auto& part : name)
        if (part == "..") return std::nullopt;
    // The ending is appended, not swapped in, so "Level/v1.2" becomes levels/v1.2.json.
    return root_ / kind->second.folder / (name.string() + kind->second.extension);
}

bool Assets::Exists(const std::string& assetPath) const {
    if (held_.contains(assetPath)) return true;
    auto file = Resolve(assetPath);
    return file && std::filesystem::is_regular_file(*file);
}

std::optional<std::string> Assets::LoadText(const std::string& assetPath) const {
    if (auto held = held_.find(assetPath); held != held_.end()) return held->second;
    auto file = Resolve(assetPath);
    std::error_code error;
    // With the error code, a failed probe counts as missing instead of throwing.
    if (!file || !std::filesystem::exists(*file, error)) return std::nullopt;
    return ReadTextFile(*file, file->filename().string());
}

}  // namespace engine
