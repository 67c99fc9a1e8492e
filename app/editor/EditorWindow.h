#pragma once

#include <filesystem>
#include <optional>

#include "app/Options.h"

class LevelDocument;

// The level number of a level file named like the built-in ones ("Level7.json" is 7).
std::optional<int> LevelNumberOf(const std::filesystem::path& file);
// The level file to edit: read and built, or a new level when the file does not exist yet.
LevelDocument OpenForEditing(const std::filesystem::path& file);

// The editor in a window on options.edit (saved to that file); with options.screenshot, one frame of it
// offscreen to a PNG instead. Returns the process exit code.
int RunEditor(const Options& options);
