#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class FillMethod {
    Horizontal,  // a bar that grows from the fill origin's side
    Radial360,   // a dial that sweeps a full turn from the fill origin
};

// A picture drawn in its UIRect, possibly only in part: the fill shows that fraction of it.
class Image : public Component {
public:
    // Values of fillOrigin: a Horizontal fill grows from the left or the right edge, a Radial360 fill
    // sweeps from the bottom, the right, the top or the left.
    static constexpr int ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1;
    static constexpr int ORIGIN_BOTTOM = 0, ORIGIN_RADIAL_RIGHT = 1, ORIGIN_TOP = 2, ORIGIN_RADIAL_LEFT = 3;

    std::string sprite;  // picture name; empty draws a plain rectangle of the colour
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 so that a bar or a dial animated past its end stops there. NaN is refused with a
    // logged error and leaves the fill as it was.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
