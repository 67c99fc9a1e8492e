#pragma once

#include <filesystem>
#include <vector>

// Authors the level files in place; prints one line per file. Returns the process exit code.
int AuthorLevels(const std::vector<std::filesystem::path>& files);
