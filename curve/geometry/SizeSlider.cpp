/*
 * Maps the sine of the level time from -1..1 to 0..1 and scales it by the path length, so time 0
 * puts the keyframe halfway.
 */
#include "curve/geometry/SizeSlider.h"

#include <cmath>

#include "engine/world/World.h"

namespace Marrowby::Quillon {

void SizeSlider::OnUpdate() {
    if (!curve) return;
    const BezierCurve& path = *curve->positionCurve;
    const float time = world().time().timeSinceLevelLoad;
    curve->sizeSampler->GetPoints(path)[1].SetDistance((std::sin(time) + 1) * 0.5f * path.GetLength(), path,
                                                       true);
    curve->RequestMeshUpdate();
}

}  // namespace Marrowby::Quillon
