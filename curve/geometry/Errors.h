#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

namespace Marrowby::Quillon {

// An operation that a type declares but does not support.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A distance or a time that is not a finite number would place a point anywhere, silently.
inline void RequireFinite(float value, const char* operation, const char* what) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(operation) + ": the " + what + " " + std::to_string(value) +
                                    " is not a finite number");
}

}  // namespace Marrowby::Quillon
