/*
 * Plays a level without a person at the controls. RunLevel boots the world, presses start through
 * StartForBot, steps the game with the chosen driver's input before each step, and gathers a
 * RunResult. LevelBot does the same start and steering one step at a time for a caller that owns
 * the loop. Both rely on one order: scene ready, one more frame so that the level freezes under
 * its menu, then the press.
 */
#include "app/LevelRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "app/PlayState.h"
#include "curve/geometry/Curve3D.h"
#include "engine/core/FixedStepClock.h"
#include "engine/input/Joystick.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/world/World.h"
#include "game/content/Scenes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/MenuController.h"
#include "game/player/Autopilot.h"
#include "game/player/Novice.h"
#include "game/ui/UIController.h"

namespace {

// Text beyond 255 characters is cut off, as snprintf keeps within the buffer and ends it with a
// zero.
std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The crowd's and the enemies' counts into the result; the state read, for the progress line.
PlayState Measure(const engine::World& world, RunResult& result) {
    PlayState state = ReadPlayState(world);
    result.followers = state.followers;
    result.enemiesLeft = state.enemiesLeft;
    result.enemiesTotal = state.enemiesTotal;
    return state;
}

}  // namespace

std::string RunResult::Summary() const {
    std::string head = "level " + std::to_string(level) + ": ";
    // The first two outcomes return with the reason alone; won and lost leave the switch and share
    // the line with the counts below.
    switch (outcome) {
        case Outcome::NotStarted:
            return head + "did not start: " + reason;
        case Outcome::Unfinished:
            return head + Format("unfinished after %.1f s: ", gameSeconds) + reason;
        case Outcome::Won:
        case Outcome::Lost:
            break;
    }
    std::string line = head + (outcome == Outcome::Won ? "won" : "lost") +
                       Format(" after %.1f s, followers %d, enemies left %d/%d", gameSeconds, followers,
                              enemiesLeft, enemiesTotal);
    if (!panel.empty()) line += ", panel " + panel;
    if (skinBar) line += Format(", skin %.2f -> %.2f", skinFrom, skinTo);
    return line;
}

// The scene name is tested as well, so managers found while the boot scene is still current do not
// count as ready.
bool GameSceneReady(const engine::World& world) {
    return LevelController::Instance(world) && GameManager::Instance(world) &&
           world.SceneName() != BOOT_SCENE;
}

bool StartForBot(engine::World& world, bool fingerSteers) {
    auto* menu = world.FindFirstActive<MenuController>();
    if (!menu) return false;
    // The press comes before the question of who steers, so it happens for both kinds of bot. A
    // missing joystick widget is no failure; only a missing menu is.
    menu->TapDownStartPlay();
    if (fingerSteers) return true;
    if (auto* widget = world.FindFirstActive<engine::JoystickWidget>()) widget->SetEnabled(false);
    return true;
}

void AutopilotFrame(engine::World& world) {
    // Built anew on each call, so no steering state is carried in this object from one step to the
    // next. The pointer keeps its old position and only its held flag changes.
    Autopilot autopilot(world);
    world.input().SetPointer(autopilot.Hold(), world.input().pointerPosition);
    if (auto* joystick = world.FindFirstActive<engine::Joystick>())
        joystick->SetHorizontal(autopilot.Steer());
}

bool LevelBot::Drive(engine::World& world) {
    // Once set, done_ stays set: this bot plays one level and then leaves the input alone for
    // good.
    if (done_) return false;
    // The first call that finds the scene ready only sets ready_ and returns; the press comes on
    // the second, after the caller has run a frame in between. If the menu is not there yet,
    // started_ stays false and the next call tries again.
    if (!started_) {
        // The level freezes time under the menu in its first frame: press after that.
        if (!GameSceneReady(world) || !std::exchange(ready_, true)) return true;
        started_ = StartForBot(world);
        if (!started_) return true;
    }
    // The widget that StartForBot switched off is switched on again, or the mouse could not steer
    // through it afterwards.
    if (!GameManager::Instance(world) || GameManager::Instance(world)->gameStopped) {
        if (auto* widget = world.FindFirstActive<engine::JoystickWidget>()) widget->SetEnabled(true);
        done_ = true;
        return false;
    }
    AutopilotFrame(world);
    return true;
}

void WaitForTrackMeshes(engine::World& world) {
    // One deadline for all curves together: if the first takes four seconds, the rest share the
    // one that is left. When it passes, the function returns without an error, even with meshes
    // still pending.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (auto* curve : world.FindAll<Marrowby::Quillon::Curve3D>())
        while (curve->meshPipeline.isWaitingForMeshResults && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            curve->UpdateMesh(false);
        }
}

RunResult RunLevel(engine::World& world, const RunOptions& options) {
    // Seeded before the boot scene loads, so random draws made during loading repeat as well.
    // Without a seed the world's generator is left as it is.
    if (options.seed) world.random().Seed(*options.seed);
    RunResult result;
    engine::FixedStepClock clock;
    const float step = clock.step();
    // Rates below 1 count as 1, which also keeps a rate of 0 from dividing by zero. At 60 a frame
    // lasts about 0.0167 s, at 0.5 it lasts 1 s.
    const double frameSeconds = 1.0 / std::max(1.0f, options.frameRate);
    // The wait below gives up after one second of steps, so a scene that does not load ends in a
    // result rather than an endless loop.
    world.LoadScene(BOOT_SCENE);
    // Boot, the game scene, and the level's start (which freezes time for the menu).
    for (float stepped = 0; !GameSceneReady(world) && stepped < 1; stepped += step) world.Frame(step);
    world.Frame(step);
    LevelController* levels = LevelController::Instance(world).Get();
    // The outcome starts as NotStarted, so the early returns from here to the start press need to
    // fill in only the reason.
    if (!levels) {
        result.reason = "the game scene did not load";
        return result;
    }
    result.level = levels->level;
    if (!levels->LevelObject()) {
        result.reason = "no level built from '" + LevelController::LevelAssetPath(levels->level) + "'";
        return result;
    }
    if (options.progress) {
        auto* curve = world.FindFirstActive<Marrowby::Quillon::Curve3D>();
        options.progress(Format("level %d of %d: track %.1f units, %d objects", levels->level,
                                levels->MaxLevel, curve ? curve->CurveLength() : 0.0f,
                                levels->LevelObject()->transform().childCount()));
    }
    // Only the novice plays through the widget. For the other drivers it is off, because they
    // write the joystick's value themselves.
    if (!StartForBot(world, options.driver == Driver::Novice)) {
        result.reason = "the start menu is missing";
        return result;
    }
    // What the win panel's skin bar starts from.
    float skinBefore = world.store().GetFloat(UIController::SKIN_PROGRESS, 0);

    bool touch = options.driver != Driver::NoTouch;
    // Made for each run but asked for touches only under Driver::Novice. Without a seed its hand
    // is that of seed 1, while the game's own random numbers stay unseeded.
    Novice novice(world, options.seed.value_or(1));
    float nextProgress = options.progressInterval;
    // One displayed frame: the steps its real time asks for, each after the driver's hands.
    auto frame = [&](bool drive) {
        // Depending on the frame rate, a displayed frame may hold no step, one or several. Input
        // is set inside this loop, not once per frame, so that the frame rate does not change what
        // the driver does.
        for (int n = clock.StepsFor(frameSeconds); n > 0; --n) {
            if (drive && options.driver == Driver::Autopilot) {
                AutopilotFrame(world);
            } else if (drive && options.driver == Driver::Novice) {
                Novice::Touch finger = novice.Next(step);
                world.input().SetPointer(finger.held, finger.position);
            } else if (drive) {
                // Hold and NoTouch share this branch and differ only in the held flag; both keep
                // the joystick centred.
                world.input().SetPointer(touch, world.input().pointerPosition);
                if (auto* joystick = world.FindFirstActive<engine::Joystick>()) joystick->SetHorizontal(0);
            }
            world.Frame(step);
            if (options.afterStep) options.afterStep(world);
        }
    };
    // Adds up the simulated frames' length, not time on the wall clock, so a fast machine gets
    // through it sooner. The default 900 s at 60 frames per second is about 54,000 passes.
    double realSeconds = 0;
    GameManager* game = GameManager::Instance(world).Get();
    while (!game->gameStopped && realSeconds < options.maxSeconds) {
        frame(true);
        realSeconds += frameSeconds;
        result.gameSeconds = world.time().timeSinceLevelLoad;
        // With an interval of 5, lines come once game time reaches 5, 10, 15 and so on. While game
        // time is frozen no further line is due.
        if (options.progress && result.gameSeconds >= nextProgress) {
            nextProgress += options.progressInterval;
            PlayState state = Measure(world, result);
            options.progress(Format("  %6.1f s  distance %6.1f  followers %3d  enemies left %d/%d",
                                    result.gameSeconds, state.leaderDistance, result.followers,
                                    result.enemiesLeft, result.enemiesTotal));
        }
        // Looked up again after each frame, because the pointer from before may no longer be valid
        // once the world has stepped. Null ends the run as unfinished.
        game = GameManager::Instance(world).Get();
        if (!game) break;
    }
    // Taken once more for the final counts, since the last progress line may be seconds old, or
    // was never made when no progress callback is set.
    Measure(world, result);
    if (!game || !game->gameStopped) {
        result.outcome = RunResult::Outcome::Unfinished;
        result.reason = world.time().timeScale == 0 ? "the world stayed frozen (a panel waits for a touch)"
                                                    : "the level did not end";
        return result;
    }
    // The panels run on unscaled time while the world stays frozen.
    UIController* ui = UIController::Instance(world).Get();
    // Runs for a second at least, then on while the skin bar moves, but not past maxSeconds, so a
    // bar that never stops cannot hang the run. No driver acts here: the input stays as the last
    // step left it.
    for (double after = 0; after < options.maxSeconds && (after < 1 || (ui && ui->SkinProgressRunning()));
         after += frameSeconds)
        frame(false);
    result.panel = ui ? ui->OpenPanel() : std::string();
    // The outcome is read from the open panel, so this must come after the loop above has given it
    // time to open. A name other than "win", the empty one included, counts as lost.
    result.outcome = result.panel == "win" ? RunResult::Outcome::Won : RunResult::Outcome::Lost;
    if (ui && ui->SkinPanel && ui->SkinPanel->activeSelf() && ui->ProgressImage) {
        result.skinBar = true;
        result.skinFrom = skinBefore;
        result.skinTo = ui->ProgressImage->fillAmount();
    }
    return result;
}
