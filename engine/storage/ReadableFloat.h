#pragma once

namespace engine {

// The double nearest the shortest decimal that reads back as `value`, so a float written to JSON
// reads "0.1" rather than "0.10000000149011612" and still converts back to the same float.
double ReadableDouble(float value);

}  // namespace engine
