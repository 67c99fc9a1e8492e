/*
 * Stores the fraction of an image to show, limited to 0..1.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // Tested before clamping, since NaN compares false with both limits and could pass through.
    if (std::isnan(amount)) {
        Log::Error("Image.SetFillAmount: NaN on '" + gameObject().name + "'; the fill stays " +
                   std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace engine
