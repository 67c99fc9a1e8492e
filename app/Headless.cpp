/*
 * Plays one level from boot to result without a window, printing the progress lines and then the
 * summary.
 */
#include "app/Headless.h"

#include <iostream>

#include "app/GameWorld.h"
#include "app/LevelRun.h"

int RunHeadless(const Options& options) {
    auto world = MakeGameWorld(options);
    RunOptions run;
    run.driver = options.driver();
    run.seed = options.seed;
    run.maxSeconds = options.maxSeconds;
    run.progress = [](const std::string& line) { std::cout << line << std::endl; };
    RunResult result = RunLevel(*world, run);
    std::cout << result.Summary() << std::endl;
    // A lost level also exits with 0: the code tells whether the level ended, not who won it.
    // Unfinished and NotStarted give 1.
    bool ended = result.outcome == RunResult::Outcome::Won || result.outcome == RunResult::Outcome::Lost;
    return ended ? 0 : 1;
}
