#pragma once

namespace Marrowby::Quillon {

// Remainders that are never negative for a positive modulus.
class Utils {
public:
    static float ModFloat(float x, float m);
    static int ModInt(int x, int m);

};

}  // namespace Marrowby::Quillon
