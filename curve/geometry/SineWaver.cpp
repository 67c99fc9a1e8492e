/*
 * Switches on automatic tangents at creation, then moves the points on each update. Positions must
 * be set before the curve is recalculated, and that comes before the mesh request.
 */
#include "curve/geometry/SineWaver.h"

#include <cmath>

#include "engine/world/World.h"

namespace Marrowby::Quillon {

void SineWaver::OnCreate() {
    if (curve) curve->positionCurve->automaticTangents = true;
}

void SineWaver::OnUpdate() {
    if (!curve) return;
    const float time = world().time().timeSinceLevelLoad;
    auto& groups = curve->positionCurve->PointGroups;
    for (size_t i = 0; i < groups.size(); ++i) {
        const float x = static_cast<float>(i);
        // With frequency, amplitude and speed all 1, point 2 at time 3 gets y = sin(5), about
        // -0.96.
        groups[i]->SetPositionLocal(PointGroupIndex::Position,
                                    {x, amplitude * std::sin(frequency * (x + time * speed)), 0});
    }
    curve->Recalculate();
    curve->RequestMeshUpdate();
}

void SineWaver::StoredFields(engine::FieldVisitor& v) {
    v.Field("frequency", frequency);
    v.Field("amplitude", amplitude);
    v.Field("speed", speed);
}

}  // namespace Marrowby::Quillon
