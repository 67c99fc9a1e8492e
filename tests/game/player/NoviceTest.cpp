#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/input/Joystick.h"
#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/player/Novice.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/game/hazards/HazardLevel.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr float GATES = 40;  // where the pair of gates stands

// A leader at 3 on a straight road and, at 40, "+10" on the left and "x2" on the right.
struct GateChoice : HazardLevel {
    GateChoice()
        : HazardLevel(Json::array({
              Entry("Leader",
                    {{"PlayerNavigationController", {{"distanceAlongCurve", 3}, {"playerSpeed", 8}}}}),
              Entry("Formation", {{"ArchersFormationController", {{"maxMinions", 40}}}}),
              Entry("AddGate", {{"BonusController",
                                 {{"BonusValue", 10}, {"distanceAlongCurve", GATES}, {"xOffset", -2.9}}}}),
              Entry("MultiplyGate", {{"BonusController",
                                      {{"BonusValue", 2}, {"distanceAlongCurve", GATES}, {"xOffset", 2.9}}}}),
          })) {}
};

struct Play {
    float firstSteerAt = -1;  // the leader's distance when the stick first moved
    std::vector<float> fingerX;
    size_t followers = 0;
};

// The novice's hand on the level until the leader is past the gates.
Play PlayThrough(uint32_t seed) {
    GateChoice level;
    Novice novice(level.world(), seed);
    Play play;
    auto& leader = *PlayerNavigationController::Instance(level.world());
    auto* joystick = level.world().FindFirstActive<engine::Joystick>();
    while (leader.GetDistanceAlongCurve() < GATES + 5) {
        Novice::Touch touch = novice.Next(GameHarness::FRAME);
        level.world().input().SetPointer(touch.held, touch.position);
        level.Step();
        play.fingerX.push_back(touch.position.x);
        if (play.firstSteerAt < 0 && joystick->Horizontal() != 0)
            play.firstSteerAt = leader.GetDistanceAlongCurve();
    }
    play.followers = ArchersFormationController::Instance(level.world())->Minions.size();
    return play;
}

}  // namespace

TEST(Novice, TakesTheLargerNumberLateWithItsFingerOnTheScreen) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Play play = PlayThrough(seed);
        EXPECT_EQ(play.followers, 10u) << "through \"+10\", not \"x2\"";
        // It reads the gates the notice time ahead and its finger moves a reaction time later.
        float pace = 8 + 1;
        ASSERT_GT(play.firstSteerAt, 0) << "the finger's movement reached the stick";
        EXPECT_GE(play.firstSteerAt, GATES - Novice::GATE_NOTICE * pace + Novice::REACTION_MIN * pace - 0.5f);
    }
}

TEST(Novice, ItsHandComesFromItsSeed) {
    EXPECT_EQ(PlayThrough(5).fingerX, PlayThrough(5).fingerX);
    EXPECT_NE(PlayThrough(5).fingerX, PlayThrough(6).fingerX);
}
