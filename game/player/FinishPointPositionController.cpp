/*
 * Hands the marker's distance to its curve controller on edit with a lateral offset of 0, storing
 * the values without moving the object.
 */
#include "game/player/FinishPointPositionController.h"

void FinishPointPositionController::OnEdit() {
    if (moveAlongCurveController) moveAlongCurveController->SetValues(distanceAlongCurve, 0);
}

void FinishPointPositionController::StoredFields(engine::FieldVisitor& v) {
    v.Field("distanceAlongCurve", distanceAlongCurve);
}
