#include "engine/storage/ReadableFloat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

double ReadableDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
#if __cpp_lib_to_chars >= 201611L
    auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
#else
    // The browser build's C++ library has no to_chars for floats: the fewest digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
#endif
    return std::strtod(text, nullptr);
}

}  // namespace engine
