#pragma once

#include "engine/core/Component.h"

namespace Marrowby::Quillon {
class Curve3D;
}
namespace engine {
class MeshRenderer;
}

// What goes with a flat road, built once on the track object when its mesh and materials are in (they
// come from the generator thread): a straight apron of road before the start, so that the camera behind
// the crowd at the start (and a phone's taller view) sees road there rather than the sky under it, and
// low, darker curbs along both sides so that the edges read at a glance. Only looks: no colliders.
class RoadDressing : public engine::Component {
public:
    float apronLength = 60;
    float apronWidth = 11.5f;
    float curbWidth = 0.35f;
    float curbHeight = 0.22f;
    float curbSpacing = 1;  // track units between the curbs' cross-sections

    void OnUpdate() override;

private:
    void BuildApron(const Marrowby::Quillon::Curve3D& curve, const engine::MeshRenderer& road);
    void BuildCurbs(const Marrowby::Quillon::Curve3D& curve, const engine::MeshRenderer& road);

    bool built_ = false;
};
