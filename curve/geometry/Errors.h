#pragma once

#include <cmath>
#include <stdexcept>

namespace Marrowby::Quillon {

// An operation that a type declares but does not support.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void ThrowNotFinite(float value, const char* operation, const char* what);

// A distance or a time that is not a finite number would place a point anywhere, silently. The check is
// inline, the message is built out of line: path queries run it on every call.
inline void RequireFinite(float value, const char* operation, const char* what) {
    if (!std::isfinite(value)) ThrowNotFinite(value, operation, what);
}

}  // namespace Marrowby::Quillon
