/*
 * Plays a level twice with one seed and asks for the same course, not just the same ending.
 * PlayLevel builds a new harness for each play and records a PositionHash after each step; the
 * test compares the summaries first and then the hashes in order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "app/LevelRun.h"
#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "tests/support/GameHarness.h"

namespace {

// FNV-1a over every live object's place, in the world's order of objects.
uint64_t PositionHash(const engine::World& world) {
    // Objects are mixed in one after another, so a changed order gives another hash even if the
    // places are the same.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        engine::Vector3 p = object->transform().position();
        // Takes the exact bits, so the smallest rounding difference shows.
        for (float f : {p.x, p.y, p.z}) mix(std::bit_cast<uint32_t>(f));
    }
    return hash;
}

struct Play {
    std::string summary;
    std::vector<uint64_t> hashes;  // one per step
};

Play PlayLevel(int level, Driver driver, uint32_t seed) {
    GameHarness game({{GameManager::TUTORIAL, 1}, {LevelController::CURRENT_LEVEL, level}});
    RunOptions options;
    options.driver = driver;
    options.seed = seed;
    Play play;
    options.afterStep = [&](const engine::World& world) { play.hashes.push_back(PositionHash(world)); };
    play.summary = RunLevel(game.world(), options).Summary();
    return play;
}

}  // namespace

TEST(Determinism, TheSameLevelAndSeedPlayTheSameTwiceInOneProcess) {
    struct Case {
        int level;
        Driver driver;
        uint32_t seed;
    };
    for (const Case& c : {Case{2, Driver::Autopilot, 5}, Case{4, Driver::Novice, 9}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Play first = PlayLevel(c.level, c.driver, c.seed);
        Play second = PlayLevel(c.level, c.driver, c.seed);
        EXPECT_EQ(first.summary, second.summary);
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(first.hashes.size(), second.hashes.size());
        for (size_t step = 0; step < first.hashes.size(); ++step)
            if (first.hashes[step] != second.hashes[step]) {
                // Later steps usually differ as a result of the first, so one report is enough.
                ADD_FAILURE() << "the places first differ at step " << step << " of " << first.hashes.size();
                break;
            }
    }
}
