#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Assets by path from the asset folder. A path's first part names an asset kind, mapped to a folder
// and a file ending: with ("Level", "levels", ".json"), "Level/Level7" reads levels/Level7.json.
class Assets {
public:
    explicit Assets(std::filesystem::path root = {});

    const std::filesystem::path& root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    void MapKind(const std::string& kind, const std::string& folder, const std::string& extension);

    // The file behind an asset path, whether or not it exists; empty for an unknown kind or a path
    // that tries to leave its folder.
    std::optional<std::filesystem::path> Resolve(const std::string& assetPath) const;
    bool Exists(const std::string& assetPath) const;
    // An asset held in memory in place of its file (a level being play-tested).
    void Put(const std::string& assetPath, std::string text) { held_[assetPath] = std::move(text); }
    // The file's text, or empty when the asset is missing; FieldError when it is a folder or unreadable.
    std::optional<std::string> LoadText(const std::string& assetPath) const;

private:
    struct Kind {
        std::string folder;
        std::string extension;
    };
    std::filesystem::path root_;
    std::map<std::string, Kind> kinds_;
    std::map<std::string, std::string> held_;
};

}  // namespace engine
