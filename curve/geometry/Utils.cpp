/*
 * Shifts the signed remainder up by m and reduces it again: -1 modulo 3 goes -1, 2, 2.
 */
#include "curve/geometry/Utils.h"

#include <cmath>

namespace Marrowby::Quillon {

float Utils::ModFloat(float x, float m) {
    return std::fmod(std::fmod(x, m) + m, m);
}

int Utils::ModInt(int x, int m) {
    return ((x % m) + m) % m;
}

}  // namespace Marrowby::Quillon
