#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/input/Joystick.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/FakeMinionPool.h"
#include "game/crowd/MinionMovementController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/support/GameHarness.h"

// The game, booted with its analytics, in the game scene on a straight track along +z, with a leader, a
// formation and a recruit pool built in the test, and small archer and recruit templates that carry only what
// the crowd uses.
class CrowdScene : public GameHarness {
public:
    static constexpr const char* ARCHER = "TestArcher";
    static constexpr const char* RECRUIT = "TestRecruit";

    struct Options {
        float trackLength = 300;
        float leaderDistance = 50;
        int maxMinions = 200;
        int maxFakeMinions = 2;
        bool tutorialSeen = true;  // keeps the tutorial from freezing the world
        bool jelly = false;        // the stored look of every character
    };

    CrowdScene();
    explicit CrowdScene(const Options& options);

    PlayerNavigationController& leader() { return *leader_; }
    ArchersFormationController& formation() { return *formation_; }
    FakeMinionPool& pool() { return *pool_; }
    engine::Animator& leaderAnimator() { return *leaderAnimator_; }

    // The start control: time runs, the joystick is shown and handed to the leader, play begins.
    void StartPlay();
    engine::Joystick& joystick();
    // Holds the screen for that many frames; the pointer stays held afterwards.
    void Hold(int frames);
    void Release();

    MinionMovementController& Follower(size_t index);
    size_t FollowerCount() const { return formation_->Minions.size(); }

private:
    engine::Ref<PlayerNavigationController> leader_;
    engine::Ref<ArchersFormationController> formation_;
    engine::Ref<FakeMinionPool> pool_;
    engine::Ref<engine::Animator> leaderAnimator_;
};

// "State" 0 runs and 1 stands, both looping a 0.9 s clip that raises "ShootEvent" at 0.4 s; "Stop2" is
// entered only by Play, as StopHere does.
std::shared_ptr<const engine::AnimatorController> TestCrowdAnimator();
