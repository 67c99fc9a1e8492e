#pragma once

namespace engine {

// The inclusive limits of a stored whole number. A stored enumeration E declares its values with
// `constexpr engine::StoredRange StoredValues(E)` beside it, so stored data cannot hold any other.
struct StoredRange {
    int min;
    int max;
};

}  // namespace engine
