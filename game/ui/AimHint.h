#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// Teaches that steering aims. Volleys land straight ahead of the archers, so a crowd that is not lined up
// with the red crowd hits nothing. When the red crowd is within the volleys' reach and no enemy has been
// hurt for `missSeconds` of game time, an arrow shows which way to steer; the next hit hides it, and so
// does lining up. It never touches the time scale: play goes on under it.
class AimHint : public engine::Component {
public:
    engine::Ref<engine::GameObject> hint;  // shown and hidden
    engine::Ref<engine::Image> arrow;      // shows leftSprite or rightSprite
    std::string leftSprite = "Hint/Left", rightSprite = "Hint/Right";
    float missSeconds = 3;
    float linedUp = 1;  // lateral gap to the enemies' middle, world units, at or below which it never shows

    bool IsShown() const { return hint && hint->activeSelf(); }

    // After the arrows of this frame have struck.
    int ExecutionOrder() const override { return 100; }
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(bool shown);

    float missed_ = 0;      // game seconds in reach without a hit
    int enemyHealth_ = -1;  // the living enemies' hit points last frame; -1 out of play
};
