/*
 * Helpers for tests that need real files: a folder that lives as long as its object, and functions
 * that read or write a whole file in one call.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::fixtures {

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "archers-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern must be a writable buffer,
        // and it holds the real name only after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failure without throwing, which would end the
        // program inside a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder when it ends, while the first object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The names of everything directly inside, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no fixed order, so tests could not compare the list without
        // this.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string, so a test that must tell the two
    // apart has to check that it exists.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the text can be read
    // back straight away. Missing folders are not created.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace engine::fixtures
