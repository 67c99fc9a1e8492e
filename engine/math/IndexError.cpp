/*
 * Formats a bad index and its valid range into a std::out_of_range exception.
 */
#include "engine/math/IndexError.h"

#include <stdexcept>
#include <string>

namespace engine {

void ThrowIndexError(const char* type, int index, int count) {
    // count is the number of elements, so 3 prints as [0, 2].
    throw std::out_of_range(std::string(type) + " index " + std::to_string(index) + " out of range [0, " +
                            std::to_string(count - 1) + "]");
}

}  // namespace engine
