#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/content/PresentationRandom.h"

namespace engine {
class Transform;
}

// A burst of confetti over the win panel: when the panel opens, paper pieces shoot up from both bottom
// corners, then flutter down over `lifeTime` seconds. They move on unscaled time, since the end of the
// level freezes the game's, and are created then, over everything else on the screen.
class Confetti : public engine::Component {
public:
    int pieces = 90;
    float lifeTime = 4.5f;

    bool Bursting() const { return !pieces_.empty(); }

    void OnUpdate() override;

private:
    struct Piece {
        engine::Transform* transform;
        engine::Vector2 at, velocity;
        float flutter, spin;
    };

    void Burst();

    bool burst_ = false;
    float elapsed_ = 0;
    std::vector<Piece> pieces_;
    engine::Ref<engine::GameObject> layer_;
    PresentationRandom random_{5};
};
