#pragma once

namespace engine {

// Throws std::out_of_range naming the type and the bad index, e.g. "Vector3 index 3 out of range [0, 2]".
[[noreturn]] void ThrowIndexError(const char* type, int index, int count);

}  // namespace engine
