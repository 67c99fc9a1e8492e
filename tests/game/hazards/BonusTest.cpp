/*
 * Checks what each bonus gate and panel does to the crowd, the arrow modes, the countdown, the
 * leader's speed and its own look. BonusLevel writes a leader, a formation and the wanted bonuses
 * into a level and starts play. Most tests then call ExecuteBonus directly, so the result does not
 * depend on collisions or frame timing, while one lets the leader run through a gate. ArrowModes
 * listens to the world's arrow notifications and has to be created after the level or harness
 * whose world it uses, so that it is destroyed first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/content/LevelAuthoring.h"
#include "game/content/Palette.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/MinionMovementController.h"
#include "game/flow/GameManager.h"
#include "game/hazards/BonusController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/UIController.h"
#include "tests/game/hazards/HazardLevel.h"

using engine::Vector3;
using Json = nlohmann::ordered_json;

namespace {

constexpr Vector3 FAR_AWAY{-1000, -1000, -1000};

// The speed of 8 is fixed here because SpeedPanelsAccumulate works out its expected values from
// it.
Json Leader(float distance) {
    return Entry("Leader",
                 {{"PlayerNavigationController", {{"distanceAlongCurve", distance}, {"playerSpeed", 8}}}});
}

Json Formation(int maxMinions) {
    return Entry("Formation", {{"ArchersFormationController", {{"maxMinions", maxMinions}}}});
}

// Serves for panels as well as gates, since both store a BonusController. Tests pass 0 as the
// value where the kind makes no use of it.
Json Gate(const char* kind, int value, float distance, float timer = 5) {
    return Entry(kind, {{"BonusController",
                         {{"BonusValue", value}, {"distanceAlongCurve", distance}, {"bonusTimer", timer}}}});
}

// A crowd of `followers` behind a leader at 10, and the given bonuses further on.
struct BonusLevel : HazardLevel {
    // The base constructor has already loaded the scene and begun play when the body runs, so the
    // formation exists by the time followers are added.
    BonusLevel(Json bonuses, int followers = 0, int maxMinions = 40)
        : HazardLevel(WithCrowd(std::move(bonuses), maxMinions)) {
        if (followers > 0) formation().AddMinion(followers, false, FAR_AWAY, 0);
    }
    // Static because it runs while the base class is still being constructed, before this object
    // may be used.
    static Json WithCrowd(Json bonuses, int maxMinions) {
        Json objects = Json::array({Leader(10), Formation(maxMinions)});
        // Bonuses are appended one by one to keep the list flat; pushing the whole array would
        // nest it as a single element.
        for (auto& b : bonuses) objects.push_back(b);
        return objects;
    }
    PlayerNavigationController& leader() { return *PlayerNavigationController::Instance(world()); }
    ArchersFormationController& formation() { return *ArchersFormationController::Instance(world()); }
    size_t Followers() { return formation().Minions.size(); }
    // Tests index this list in the order in which they wrote the bonuses into the level.
    std::vector<BonusController*> Bonuses() { return world().FindAll<BonusController>(); }
};

// Counts what the arrow-mode notifications raise while it lives.
struct ArrowModes {
    // Kept in the order raised, so a test can compare the whole sequence and also notice an extra
    // or a missing notification.
    std::vector<std::string> raised;
    // Subscription ids, needed again by the destructor.
    int super, power, green;
    engine::World& world;
    // The callbacks capture this object's address, so it must stay where it was built and not be
    // copied or moved.
    explicit ArrowModes(engine::World& w) : world(w) {
        super = GameManager::OnSetSuperArrows(world).Subscribe(
            [this](bool on) { raised.push_back(Name("super", on)); });
        power = GameManager::OnSetPowerArrows(world).Subscribe(
            [this](bool on) { raised.push_back(Name("power", on)); });
        green = GameManager::OnSetGreenArrows(world).Subscribe(
            [this](bool on) { raised.push_back(Name("green", on)); });
    }
    // Without this the world would keep callbacks that point into a destroyed object.
    ~ArrowModes() {
        GameManager::OnSetSuperArrows(world).Unsubscribe(super);
        GameManager::OnSetPowerArrows(world).Unsubscribe(power);
        GameManager::OnSetGreenArrows(world).Unsubscribe(green);
    }
    static std::string Name(const char* mode, bool on) { return std::string(mode) + (on ? " on" : " off"); }
};

}  // namespace

// Multiplying n followers by v adds n * v - n, with an empty crowd taken as n = 1: 4 by 3 adds 8,
// and 0 by 3 adds 2. The formation's maximum then caps the total, so 5 plus 10 stops at 8.
TEST(Bonus, AddAndMultiplyGatesGrowTheCrowdWithinItsLimit) {
    const struct {
        const char* gate;
        int value, followers, maxMinions;
        size_t expected;
    } cases[] = {
        {"MultiplyGate", 3, 4, 40, 12},  // adds 8
        {"MultiplyGate", 3, 0, 40, 2},   // no follower counts as one
        {"MultiplyGate", 1, 4, 40, 4},   // adds nothing
        {"AddGate", 10, 5, 8, 8},        // only 3 places left
        {"AddGate", 2, 0, 40, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.gate) + " " + std::to_string(c.value) + " with " +
                     std::to_string(c.followers));
        BonusLevel level(Json::array({Gate(c.gate, c.value, 30)}), c.followers, c.maxMinions);
        // 99 serves as a marker that a fresh layout must overwrite. The multiply by 1 case shows
        // that the layout is redone even when nobody joins.
        if (c.followers > 0) level.formation().Minions[0]->xOffset = 99;  // out of its slot
        BonusController& bonus = *level.Bonuses().at(0);
        bonus.ExecuteBonus(&level.leader());
        EXPECT_EQ(level.Followers(), c.expected);
        EXPECT_FALSE(bonus.ColliderComponent->enabled()) << "spent";
        if (c.followers > 0) {
            EXPECT_NE(level.formation().Minions[0]->xOffset, 99) << "the formation is laid again";
        }
    }
}

// With a null leader the gate is still spent, but neither the 5 nor the doubling reaches the 2
// followers.
TEST(Bonus, CrowdGatesNeedTheLeader) {
    BonusLevel level(Json::array({Gate("AddGate", 5, 30), Gate("MultiplyGate", 2, 40)}), 2);
    for (BonusController* bonus : level.Bonuses()) {
        bonus->ExecuteBonus(nullptr);
        EXPECT_FALSE(bonus->ColliderComponent->enabled());
    }
    EXPECT_EQ(level.Followers(), 2u);
}

// Three followers and a leader all cross a gate worth 3. Firing once gives 3 + 3 = 6, while firing
// for each body would give more.
TEST(Bonus, FiresOnceWhenTheCrowdRunsThroughEvenTwice) {
    BonusLevel level(Json::array({Gate("AddGate", 3, 20)}), 3);
    level.Hold(static_cast<int>(2 / GameHarness::FRAME));  // the leader runs 18 units
    // Proves that the leader really passed the gate at 20; otherwise the count below would say
    // nothing about crossing it.
    ASSERT_GT(level.leader().GetDistanceAlongCurve(), 21);
    EXPECT_EQ(level.Followers(), 6u);
    // Back before the gate and through it again, followers and all.
    level.leader().SetDistanceAlongCurve(12);
    level.Hold(static_cast<int>(2 / GameHarness::FRAME));
    ASSERT_GT(level.leader().GetDistanceAlongCurve(), 21);
    EXPECT_EQ(level.Followers(), 6u);
}

// The three timers differ (5, 3, 7) so that a countdown left over from another gate can be told
// apart by its length.
TEST(Bonus, ArrowGatesSwitchTheirModeAndRestartTheCountdown) {
    BonusLevel level(Json::array({Gate("ArrowUpgradeGate", 0, 30, 5), Gate("ArrowPowerUpGate", 0, 40, 3),
                                  Gate("ShootForAlliesGate", 0, 50, 7)}));
    ArrowModes modes(level.world());
    UIController& ui = *UIController::Instance(level.world());
    auto bonuses = level.Bonuses();
    bonuses[0]->ExecuteBonus(&level.leader());
    EXPECT_EQ(ui.timerImage->sprite, ui.SuperArrow);
    // Stops the test here if no countdown runs, because the next line dereferences it.
    ASSERT_TRUE(ui.countdown());
    EXPECT_FLOAT_EQ(ui.countdown()->Duration(), 5);
    bonuses[1]->ExecuteBonus(&level.leader());
    EXPECT_EQ(ui.timerImage->sprite, ui.DoublePowerArrow);
    EXPECT_FLOAT_EQ(ui.countdown()->Duration(), 3) << "the second countdown has its own length";
    // Kept to compare identity: the third gate must leave this very countdown in place, not start
    // another one.
    engine::TweenHandle second = ui.countdown();
    bonuses[2]->ExecuteBonus(&level.leader());
    EXPECT_EQ(ui.countdown(), second) << "converting arrows last one volley, without a countdown";
    // The exact match also shows that switching to a new mode raises no "off" for the one before
    // it.
    EXPECT_EQ(modes.raised, (std::vector<std::string>{"super on", "power on", "green on"}));
}

// Each panel changes the variation by 0.8 times the player speed of 8, which is 6.4. From 1, two
// speed-ups give 13.8, and the slow-down brings it back to 7.4.
TEST(Bonus, SpeedPanelsAccumulate) {
    BonusLevel level(Json::array(
        {Gate("SpeedUpPanel", 0, 30), Gate("SpeedUpPanel", 0, 40), Gate("SpeedDownPanel", 0, 50)}));
    PlayerNavigationController& leader = level.leader();
    auto bonuses = level.Bonuses();
    bonuses[0]->ExecuteBonus(&leader);
    bonuses[1]->ExecuteBonus(&leader);
    EXPECT_FLOAT_EQ(leader.speedVariation, 1 + 1.6f * 8);
    bonuses[2]->ExecuteBonus(&leader);
    EXPECT_FLOAT_EQ(leader.speedVariation, 1 + 0.8f * 8);
}

// OnEdit derives the look from the template's type and BonusValue while the world is in editing
// mode. Each row gets its own harness, so no look carries over from the row before.
TEST(Bonus, LookFollowsTheTypeAndTheValue) {
    const struct {
        const char* gate;
        float width;
        bool gateShown, iconShown, textShown;
        const char* text;
        const char* body;  // gate body or panel surface
        const char* icon;
    } cases[] = {
        {"AddGate", 5.16f, true, true, true, "+7", "GateAdd", "IconHand"},
        {"MultiplyGate", 5.16f, true, true, true, "x7", "GateMultiply", "IconHand"},
        {"ArrowUpgradeGate", 5.16f, true, false, false, "", "GateArrowUpgrade",
         "IconArrow"},  // icon left hidden
        {"ArrowPowerUpGate", 5.16f, true, true, false, "", "GateArrowUpgrade", "IconArrow"},
        {"ShootForAlliesGate", 5.16f, true, true, false, "", "GateShootForAllies", "IconGreen"},
        {"SpeedUpPanel", 2.35f, false, false, false, "", "PanelSpeed", nullptr},
        {"SpeedDownPanel", 2.35f, false, false, false, "", "PanelSlow", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.gate);
        GameHarness content;
        engine::World& world = content.world();
        world.SetEditing(true);
        auto& root = world.Instantiate(c.gate);
        auto& bonus = *root.GetComponent<BonusController>();
        bonus.BonusValue = 7;
        // Starting hidden makes the rows that expect an icon prove that it gets switched on. The
        // arrow upgrade row expects it to stay hidden, yet still to receive its material.
        bonus.IconPlane->gameObject().SetActive(false);  // as an earlier look may have left it
        bonus.OnEdit();
        EXPECT_FLOAT_EQ(bonus.ColliderComponent->size().x, c.width);
        EXPECT_FLOAT_EQ(bonus.ColliderComponent->size().y, 3) << "height and depth kept";
        EXPECT_EQ(bonus.GateMode->activeSelf(), c.gateShown);
        EXPECT_EQ(bonus.PanelMode->activeSelf(), !c.gateShown);
        EXPECT_EQ(bonus.IconPlane->gameObject().activeSelf(), c.iconShown);
        EXPECT_EQ(bonus.textCanvasShown, c.textShown);
        // The text is compared just where it is shown; for the other kinds its content is left
        // open.
        if (c.textShown) {
            EXPECT_EQ(bonus.BonusText, c.text);
        }
        // Gates carry their colour on the body and panels on the flat surface, so the renderer to
        // check depends on the kind.
        auto& shown = c.gateShown ? bonus.meshRenderer : bonus.planeRenderer;
        EXPECT_EQ(shown->material(), Palette::Get(c.body));
        if (c.icon) {
            EXPECT_EQ(bonus.IconPlane->material(), Palette::Get(c.icon));
        }
    }
}

// UpdateText raises the arrow notifications during play, but neither authoring a level nor loading
// it may do so. The inner block ends the authoring world before the playing one is built.
TEST(Bonus, DerivingTheLookInPlaySwitchesTheArrowModeOn) {
    Json gates = Json::array({Gate("ArrowUpgradeGate", 0, 30), Gate("ArrowPowerUpGate", 0, 40),
                              Gate("ShootForAlliesGate", 0, 50), Gate("AddGate", 4, 60)});
    {
        GameHarness content;
        ArrowModes authoring(content.world());
        AuthorLevel(content.world(), StraightLevel(100, gates), "Level1.json");
        EXPECT_TRUE(authoring.raised.empty()) << "authoring plays nothing";
    }
    BonusLevel level(gates);
    auto shooters = level.world().FindAll<ShootController>(true);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(shooters.empty());
    for (ShootController* shooter : shooters)
        EXPECT_FALSE(shooter->shootSuperArrows || shooter->shootPowerArrows || shooter->shootGreenArrows)
            << "nor does building the level for play";
    // Subscribed after the level is built, so it cannot hear what happened during loading; the
    // shooters' flags above cover that stretch.
    ArrowModes modes(level.world());
    // Four bonuses give three notifications, because the add gate has no arrow mode to switch.
    for (BonusController* bonus : level.Bonuses()) bonus->UpdateText();
    EXPECT_EQ(modes.raised, (std::vector<std::string>{"super on", "power on", "green on"}));
}

// Uses the plain harness because HazardLevel would load the scene in its constructor, before the
// log capture could begin. The expected text includes the entry's index, so it depends on where
// StraightLevel places the given objects.
TEST(Bonus, AnUnknownTypeInALevelIsRejectedByName) {
    GameHarness game;
    game.WriteLevel(
        1, StraightLevel(100, Json::array({Entry("AddGate", {{"BonusController", {{"bonusType", 9}}}})})));
    engine::LogCapture log;
    game.LoadGameScene();
    EXPECT_TRUE(
        log.Contains("Level1.json: objects[1] (AddGate): BonusController.bonusType: 9 is outside 0 to 6"));
}
