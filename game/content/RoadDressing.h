#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {
class Curve3D;
}
namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

// The track object's mesh has come from the generator thread (its renderer has the layers' materials):
// what is built along the road can be built now.
bool TrackMeshIsIn(const engine::GameObject& track);

// What goes with a flat road, built once on the track object when its mesh and materials are in (they
// come from the generator thread): a straight apron of road before the start, so that the camera behind
// the crowd at the start (and a phone's taller view) sees road there rather than the sky under it, one
// after the end into the finish area, so that the road does not stop in the void, and low, darker curbs
// along both sides so that the edges read at a glance. Only looks: no colliders.
class RoadDressing : public engine::Component {
public:
    float apronLength = 60;
    float finishApronLength = 40;
    float apronWidth = 11.5f;
    float curbWidth = 0.35f;
    float curbHeight = 0.22f;
    float curbSpacing = 1;  // track units between the curbs' cross-sections

    void OnUpdate() override;

    // The horizontal part of a direction, normalized; forward when it has none.
    static engine::Vector3 Level(const engine::Vector3& direction);

private:
    void BuildApron(const Marrowby::Quillon::Curve3D& curve, const engine::MeshRenderer& road);
    void BuildCurbs(const Marrowby::Quillon::Curve3D& curve, const engine::MeshRenderer& road);

    bool built_ = false;
};
