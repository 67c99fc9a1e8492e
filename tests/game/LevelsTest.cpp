/*
 * Loads each built-in level through the real game scene and measures the curve it produces. A
 * throwaway harness first counts the levels; then each level gets a harness of its own, so nothing
 * carries over from one to the next. The track is sampled along its length for turns and slope,
 * and the finish marker is compared with the curve's own position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "curve/geometry/Curve3D.h"
#include "game/content/Content.h"
#include "game/flow/LevelController.h"
#include "game/player/FinishPointPositionController.h"
#include "tests/support/GameHarness.h"

using engine::Vector3;

// Every built-in level: a winding, gently sloped track of 150 to 400 units with its finish marker
// standing on the track near the end.
TEST(Levels, BuiltInLevelsAreWindingTracksWithAFinish) {
    int count = 0;
    {
        GameHarness probe;
        count = CountLevels(probe.world().assets());
    }
    // Also guards the loop below, which would pass without checking anything if no level were
    // found.
    ASSERT_GE(count, 4);
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameHarness game({{"currentLevel", level}});
        game.LoadGameScene();
        ASSERT_TRUE(LevelController::Instance(game.world())->LevelObject());
        auto* curve = game.world().FindFirstActive<Marrowby::Quillon::Curve3D>();
        ASSERT_TRUE(curve);
        float length = curve->CurveLength();
        EXPECT_GE(length, 150);
        EXPECT_LE(length, 400);

        float leftmost = 0, rightmost = 0, steepest = 0;
        Vector3 previous = curve->GetTangentAtDistanceAlongCurve(0);
        for (float d = 2; d <= length; d += 2) {
            Vector3 tangent = curve->GetTangentAtDistanceAlongCurve(d);
            // Height is dropped so that a change of slope does not count as a turn.
            Vector3 flatPrevious(previous.x, 0, previous.z), flat(tangent.x, 0, tangent.z);
            float turn = Vector3::SignedAngle(flatPrevious, flat, Vector3::up());
            leftmost = std::min(leftmost, turn);
            rightmost = std::max(rightmost, turn);
            // Rise over run: a tangent climbing 0.05 over a flat length of 1 gives 0.05, below the
            // limit of about 0.083.
            steepest = std::max(steepest, std::abs(tangent.y) / flat.Magnitude());
            previous = tangent;
        }
        EXPECT_LT(leftmost, 0) << "turns left";
        EXPECT_GT(rightmost, 0) << "turns right";
        EXPECT_LT(steepest, 1.0f / 12) << "climbs gently";

        auto* finish = game.world().FindFirstActive<FinishPointPositionController>();
        ASSERT_TRUE(finish);
        EXPECT_GT(finish->distanceAlongCurve, length - 20);
        EXPECT_LE(finish->distanceAlongCurve, length);
        Vector3 onTrack = curve->GetPositionAtDistanceAlongCurve(finish->distanceAlongCurve);
        EXPECT_LT(Vector3::Distance(finish->transform().position(), onTrack), 0.01f) << "authored in place";
    }
}
