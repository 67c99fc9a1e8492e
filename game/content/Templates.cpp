#include "game/content/Templates.h"

#include "curve/geometry/Curve3D.h"
#include "engine/core/World.h"
#include "game/player/FinishPointPositionController.h"
#include "game/player/MoveAlongCurveController.h"

using engine::GameObject;
using engine::Transform;
using engine::World;

namespace {

GameObject& Track(World& world, Transform* parent) {
    GameObject& track = world.CreateGameObject("Track", parent);
    track.AddComponent<Marrowby::Quillon::Curve3D>();
    return track;
}

GameObject& FinishPoint(World& world, Transform* parent) {
    GameObject& finish = world.CreateGameObject("FinishPoint", parent);
    auto& placement = finish.AddComponent<MoveAlongCurveController>();
    finish.AddComponent<FinishPointPositionController>().moveAlongCurveController = &placement;
    return finish;
}

}  // namespace

void RegisterTemplates(engine::Templates& templates) {
    templates.Register("Track", Track);
    templates.Register("FinishPoint", FinishPoint);
}
