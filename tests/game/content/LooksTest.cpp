/*
 * Checks what the player can tell by eye: crowd and enemy colours, the words on gates and their
 * size on screen, fallen figures, and the bursts of hits. Colours are judged by hue and strength,
 * or by being the very same palette material. Most scenes are short levels written as JSON, loaded
 * and started through the harness, then stepped until the moment to be looked at. Skins and hit
 * effects are instantiated directly and inspected without stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "game/content/FallWhenDown.h"
#include "game/content/GateSign.h"
#include "game/content/HitBurst.h"
#include "game/content/Layers.h"
#include "game/content/LostMark.h"
#include "game/content/Palette.h"
#include "game/content/Skins.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/MinionMovementController.h"
#include "game/enemies/EnemyController.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuController.h"
#include "game/hazards/BonusController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/support/GameHarness.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Json = nlohmann::ordered_json;

namespace {

// The hue in degrees, from 0 up to 360: pure red gives 0, green 120 and blue 240. For (1, 0, 0.5)
// the first branch gives -0.5, so -30 degrees, and adding 360 before the remainder makes it 330.
// Greys have no hue and return 0, the same as red, so a caller has to check the strength of the
// colour too.
float Hue(const Color& c) {
    float top = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    if (top - low < 1e-4f) return 0;
    float h = top == c.r   ? (c.g - c.b) / (top - low)
              : top == c.g ? 2 + (c.b - c.r) / (top - low)
                           : 4 + (c.r - c.g) / (top - low);
    return std::fmod(h * 60 + 360, 360);
}

// The enemies' colour: a clear red, not a brown, a pink-grey or a dark shade.
bool EnemyRed(const Color& c) {
    float top = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    float hue = Hue(c);
    // The brightness test comes first and keeps black out of the division. Red lies at both ends
    // of the hue circle, hence the two ranges. (0.8, 0.2, 0.2) passes with strength 0.75 and hue
    // 0, while the brown (0.5, 0.3, 0.1) fails with hue 30.
    return top > 0.3f && (top - low) / top > 0.4f && (hue < 18 || hue > 340);
}

std::vector<Color> Colours(GameObject& root) {
    std::vector<Color> colours;
    for (auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        for (const auto& m : renderer->sharedMaterials)
            if (m) colours.push_back(m->color);
    return colours;
}

Json Entry(const char* templateName, Json components) {
    return {{"template", templateName}, {"components", std::move(components)}};
}

Json LeaderAt(float distance) {
    return Entry("Leader", {{"PlayerNavigationController", {{"distanceAlongCurve", distance}}}});
}

// The level has to be written before the scene is loaded, and play starts only with the tap on the
// menu. The single step at the end lets the started game run once before a test looks at it.
struct Played : GameHarness {
    explicit Played(Json objects) : GameHarness({{GameManager::TUTORIAL, 1}}) {
        WriteLevel(1, StraightLevel(200, std::move(objects)));
        LoadGameScene();
        world().FindFirstActive<MenuController>()->TapDownStartPlay();
        Step();
    }
};

}  // namespace

TEST(Looks, TheCrowdNeverWearsTheEnemiesRed) {
    GameHarness game;
    // Without these two checks a test of redness that never says yes would let any skin pass
    // below.
    EXPECT_TRUE(EnemyRed(Palette::EnemyBody(1, false)->color)) << "the test's idea of the enemies' red";
    EXPECT_TRUE(EnemyRed(Palette::EnemyBody(5, true)->color));
    for (const SkinLook& skin : SkinLooks()) {
        GameObject& leader = game.world().Instantiate("Leader");
        game.world().Instantiate(skin.templateName, &leader.transform());
        // Earlier leaders stay in the world, but only the colours under this one are gathered.
        for (const Color& c : Colours(leader))
            EXPECT_FALSE(EnemyRed(c)) << skin.templateName << ": " << c.r << " " << c.g << " " << c.b;
    }
}

TEST(Looks, EveryGateSaysWhatItDoesAndHelpLooksApartFromHindrance) {
    struct Case {
        const char* gate;
        int value;
        const char* says;
    };
    const Case cases[] = {
        {"AddGate", 10, "+10"},
        {"MultiplyGate", 2, "x2"},
        {"ArrowUpgradeGate", 0, "SUPER"},
        {"ArrowPowerUpGate", 0, "POWER"},
        {"ShootForAlliesGate", 0, "RECRUIT"},
        {"SpeedUpPanel", 0, "FAST"},
        {"SpeedDownPanel", 0, "SLOW"},
    };
    constexpr float GATE_AT = 80;
    constexpr float MIN_PIXELS = 24;     // of a capital's height at 540 x 960
    constexpr float CAP_HEIGHT = 0.73f;  // of the font size
    for (const Case& c : cases) {
        Played game(Json::array(
            {LeaderAt(0),
             Entry(c.gate, {{"BonusController",
                             {{"BonusValue", c.value}, {"distanceAlongCurve", GATE_AT}, {"xOffset", 3}}}})}));
        game.world().input().screenSize = {540, 960};
        auto* bonus = game.world().FindFirstActive<BonusController>();
        ASSERT_TRUE(bonus) << c.gate;
        auto* sign = bonus->GetComponent<GateSign>();
        ASSERT_TRUE(sign && sign->word) << c.gate;
        // A gate with an enabled label speaks through that label, the others through the sign's
        // fixed word.
        engine::WorldText* says =
            bonus->textLabel && bonus->textLabel->enabled() ? bonus->textLabel.Get() : sign->word.Get();
        EXPECT_TRUE(says->enabled()) << c.gate;
        EXPECT_EQ(says->text, c.says);

        // Run up to 1.5 s before the gate, and measure the sign where the camera sees it.
        PlayerNavigationController& leader = *PlayerNavigationController::Instance(game.world());
        // The pointer stays down so the leader runs. The distance is worked out again at each step
        // from the current speed: at a speed of 10 the loop would stop at 65, 15 short of the
        // gate.
        game.SetPointer(true);
        while (leader.GetDistanceAlongCurve() < GATE_AT - 1.5f * leader.SpeedRecalculate()) game.Step();
        auto* camera = game.world().FindFirstActive<engine::Camera>();
        ASSERT_TRUE(camera);
        camera->SetScreenSize(540, 960);
        Vector3 seen = camera->WorldToScreenPoint(says->WorldPosition());
        // Half the screen height over the tangent of half the view angle gives the pixels that one
        // unit covers at depth 1. With a 60 degree view that is about 831, so a sign 1 unit high
        // at depth 15 covers about 55 pixels, and its capitals about 40.
        float pixelsPerUnit = 480 / std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180);
        EXPECT_GE(says->worldHeight * pixelsPerUnit / seen.z * CAP_HEIGHT, MIN_PIXELS) << c.gate;
    }
    auto hueApart = [](const char* a, const char* b) {
        float d = std::abs(Hue(Palette::Get(a)->color) - Hue(Palette::Get(b)->color));
        // Hues form a circle, so the shorter way round counts: 350 and 10 are 20 apart, not 340.
        return std::min(d, 360 - d);
    };
    EXPECT_GE(hueApart("GateAdd", "GateMultiply"), 40);
    EXPECT_GE(hueApart("PanelSpeed", "PanelSlow"), 90);
}

TEST(Looks, TheFallenFallWhereTheyStandAndALostArcherLeavesAMark) {
    Played game(
        Json::array({LeaderAt(10), Entry("Formation", {{"ArchersFormationController", {{"maxMinions", 5}}}}),
                     Entry("EnemyCluster", {{"EnemyClusterController", {{"speed", 4}}}}),
                     Entry("Enemy", {{"EnemyController", {{"HP", 1}, {"distanceAlongCurve", 60}}}}),
                     Entry("Enemy", {{"EnemyController", {{"HP", 1}, {"distanceAlongCurve", 61}}}})}));
    ArchersFormationController::Instance(game.world())->AddMinion(1, false, {-1000, -1000, -1000}, 0);
    game.Step();
    // Gathered while both enemies stand, so the pointers to the felled and the spared one are at
    // hand later on.
    auto enemies = game.world().FindAll<EnemyController>();
    ASSERT_EQ(enemies.size(), 2u);
    EnemyController& felled = *enemies[0];
    auto* archer = game.world().FindFirstActive<MinionMovementController>();
    ASSERT_TRUE(archer);
    // Taken before the blow. The cluster has a speed of 4, so a body that still moved with it
    // would be off this spot after half a second.
    Vector3 where = felled.transform().position();
    // Takes the single hit point, while the second enemy keeps its own and serves as the
    // comparison.
    felled.ReduceHP(1);
    // A blade where the archer stands: the physics step finds the contact.
    GameObject& blade = game.world().CreateGameObject("Blade");
    blade.SetLayer(Layers::TRAP);
    blade.transform().SetPosition(archer->transform().position());
    blade.AddComponent<engine::BoxCollider>().SetSize({0.2f, 2, 0.2f});
    game.StepSeconds(0.5f);

    EXPECT_EQ(felled.transform().position(), where) << "it stays where it fell";
    for (GameObject* fallen : {&felled.gameObject(), &archer->gameObject()}) {
        auto* fall = fallen->GetComponent<FallWhenDown>();
        ASSERT_TRUE(fall && fall->model);
        EXPECT_TRUE(fall->IsDown());
        // Upright gives 1 and flat gives 0, so below 0.1 means tilted by more than about 84
        // degrees.
        EXPECT_LT(Vector3::Dot(fall->model->up(), Vector3::up()), 0.1f)
            << fallen->name << " lies on the road";
    }
    auto* standing = enemies[1]->GetComponent<FallWhenDown>();
    EXPECT_FALSE(standing->IsDown());
    // Two figures fell, but the enemy leaves no mark.
    EXPECT_EQ(game.world().FindAll<LostMark>().size(), 1u) << "one mark, for the archer";
    game.StepSeconds(2);
    EXPECT_TRUE(game.world().FindAll<LostMark>().empty()) << "the mark fades and goes";
}

TEST(Looks, AHitBurstsInTheColourOfTheEnemyItStruck) {
    Played game(
        Json::array({LeaderAt(10), Entry("EnemyCluster", {{"EnemyClusterController", {{"speed", 0}}}}),
                     Entry("Enemy", {{"EnemyController", {{"HP", 3}, {"distanceAlongCurve", 40}}}})}));
    EnemyController& enemy = *game.world().FindFirstActive<EnemyController>();
    struct Case {
        const char* where;
        Vector3 at;
        std::shared_ptr<engine::Material> colour;
    };
    const Case cases[] = {
        {"on the enemy's chest", enemy.transform().position() + Vector3(0.1f, 1.1f, 0),
         Palette::EnemyBody(3, false)},
        {"on the road, away from it", enemy.transform().position() + Vector3(3, 0, 0),
         Palette::Get("HitDust")},
    };
    for (const Case& c : cases) {
        GameObject& hit = game.world().Instantiate("HitEffect");
        // Switched off, moved and switched on again, so that the effect becomes active at the
        // point under test. No frame is stepped afterwards: the shards must have their colour as
        // soon as the effect is shown.
        hit.SetActive(false);
        hit.transform().SetPosition(c.at);
        hit.SetActive(true);
        auto* burst = hit.GetComponent<HitBurst>();
        ASSERT_TRUE(burst && !burst->shards.empty());
        // Compares shared pointers, so the shard must use the same material object as the palette
        // hands out, not just an equal colour.
        for (auto& shard : burst->shards) EXPECT_EQ(shard->material(), c.colour) << c.where;
    }
}
