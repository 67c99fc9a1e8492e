#pragma once

#include <stdexcept>

namespace Marrowby::Quillon {

// An operation that a type declares but does not support.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Marrowby::Quillon
