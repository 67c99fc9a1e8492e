#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// The local services' "analytics.jsonl": one JSON object per line, appended. With no path it
// takes nothing, so the services can be used without touching the disk.
class AnalyticsFile {
public:
    using Line = nlohmann::ordered_json;

    explicit AnalyticsFile(std::optional<std::filesystem::path> path);

    // Appends the line and a newline, creating the folder if needed; a failure is logged as an
    // error naming the file.
    void Append(const Line& line) const;

    const std::optional<std::filesystem::path>& Path() const { return path_; }

    // The current UTC time as "2026-12-23T11:22:33Z".
    static std::string Now();

private:
    std::optional<std::filesystem::path> path_;
};

}  // namespace engine
