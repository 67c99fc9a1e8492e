#pragma once

#include <algorithm>
#include <cstddef>

namespace Marrowby::Quillon {

// What std::upper_bound finds in the sorted range [first, last), the first element whose key(element) is
// greater than `value` (or `last`), found by stepping from `guess` (clamped into the range). For keys
// whose place can be guessed closely: the arc-length samples lie evenly in time and nearly so in
// distance, so the answer lies a step or two from its proportional place and the search touches little
// more memory than the answer itself. A NaN value runs to `last`, as a scan for the first greater key does.
template <class Iterator, class Key>
Iterator UpperBoundNear(Iterator first, Iterator last, std::ptrdiff_t guess, float value, Key key) {
    const std::ptrdiff_t length = last - first;
    // A guess inside the range, the common case, passes one unsigned comparison.
    Iterator found = first + (static_cast<std::size_t>(guess) <= static_cast<std::size_t>(length) ? guess
                              : guess < 0                                                         ? 0
                                                                                                  : length);
    while (found != first && value < key(found[-1])) --found;
    while (found != last && !(value < key(*found))) ++found;
    return found;
}

// The place of `part` in a range spread evenly at `placesPerUnit`, a guess for UpperBoundNear, which clamps
// it into the range. The caller works out `placesPerUnit` apart from `part`, off the query's chain of
// dependent steps; the rounding of the product only moves where the search starts. Zero for a NaN; the
// upper bound, beyond any range, only keeps the conversion defined.
inline std::ptrdiff_t EvenPlace(float part, float placesPerUnit) {
    const float place = part * placesPerUnit;
    return place > 0 ? static_cast<std::ptrdiff_t>(std::min(place, 0x1p40f)) : 0;
}

}  // namespace Marrowby::Quillon
