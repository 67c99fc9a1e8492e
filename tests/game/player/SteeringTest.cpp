#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/world/World.h"
#include "game/player/MoveAlongCurveController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/game/hazards/HazardLevel.h"

// A swipe of the finger across half the screen in a quarter of a second, through the touch input and
// the game's own joystick widget, carries the crowd most of the way across the road on any phone.
TEST(Steering, AHalfScreenSwipeCrossesMostOfTheRoad) {
    const engine::Vector2 screens[] = {{540, 960}, {1080, 2340}};
    for (engine::Vector2 screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
        for (float direction : {1.0f, -1.0f}) {
            HazardLevel level(nlohmann::ordered_json::array(
                {Entry("Leader", {{"PlayerNavigationController", {{"distanceAlongCurve", 5}}}})}));
            level.world().input().screenSize = screen;
            const int frames = static_cast<int>(std::lround(0.25f / GameHarness::FRAME));
            engine::Vector2 finger{screen.x / 2, screen.y / 3};
            auto touch = [&] {
                level.world().input().SetPointer(true, finger);
                level.Step();
            };
            PlayerNavigationController& leader = *PlayerNavigationController::Instance(level.world());
            leader.lastX = -direction * leader.XOffset;  // from one side of the road
            touch();                                     // the finger comes down
            float before = leader.moveAlongCurveController->xOffset;
            for (int frame = 1; frame <= frames; ++frame) {
                finger.x = screen.x / 2 + direction * screen.x / 2 * frame / frames * 0.999f;
                touch();
            }
            touch();  // the leader follows the stick a frame late
            EXPECT_GE(direction * (leader.moveAlongCurveController->xOffset - before), 6);
        }
    }
}
