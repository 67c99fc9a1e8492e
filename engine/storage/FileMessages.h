#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The pieces of the storage layer's messages about files.

// The path in single quotes, so that spaces and empty names show: 'data/store.json'.
std::string Quoted(const std::filesystem::path& path);

// Why the last failed system call failed, from errno: "No such file or directory".
std::string SystemError();

}  // namespace engine
