#include "engine/storage/ReadableFloat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

double ReadableDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace engine
