/*
 * Builds and throws the error for a failed finiteness check, naming the operation, quantity and
 * value.
 */
#include "curve/geometry/Errors.h"

#include <string>

namespace Marrowby::Quillon {

void ThrowNotFinite(float value, const char* operation, const char* what) {
    throw std::invalid_argument(std::string(operation) + ": the " + what + " " + std::to_string(value) +
                                " is not a finite number");
}

}  // namespace Marrowby::Quillon
