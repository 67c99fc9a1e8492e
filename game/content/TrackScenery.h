#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/content/PresentationRandom.h"

namespace Marrowby::Quillon {
class Curve3D;
}

// The world around the track, built once on the track object when its mesh is in: a meadow below the
// road out to the fog, a grassy bank from each edge of a flat road down to it (so that the road runs
// on a causeway, not in the air), trees, bushes and rocks along the way, and flags lining the finish
// area. Only looks: no colliders, and its random numbers are its own.
class TrackScenery : public engine::Component {
public:
    float groundDrop = 1.2f;           // the meadow lies this far below the lowest point of the road
    float groundMargin = 220;          // meadow beyond the track's extent, out into the fog
    float bankRunPerDrop = 1.6f;       // how far a bank reaches out per unit it falls
    float propSpacing = 5;             // track units between props, on each side
    float propNear = 2, propFar = 38;  // beyond the foot of the bank
    float flagsBeforeEnd = 30;         // where the flags of the finish area begin

    void OnUpdate() override;

private:
    // A cross-section of the road and its aprons, in world space.
    struct Section {
        engine::Vector3 centre;
        engine::Vector3 right;  // level
        float halfWidth;
        float bankRun;  // from the edge to the foot of the bank
    };

    std::vector<Section> Sections(const Marrowby::Quillon::Curve3D& curve) const;
    void BuildGround(const std::vector<Section>& road, float groundY);
    void BuildBanks(const std::vector<Section>& road, float groundY);
    void BuildProps(const std::vector<Section>& road, float groundY);
    void BuildFlags(const Marrowby::Quillon::Curve3D& curve);

    bool built_ = false;
    PresentationRandom random_{11};
};
