#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Driver.h"

namespace engine {
class World;
}

struct RunOptions {
    Driver driver = Driver::Hold;
    std::optional<uint32_t> seed;  // the game's random numbers, and the novice's own
    // Rendered frames per second of the simulated display. The game runs in fixed steps whatever it is,
    // and the driver acts before every step, so a run's result depends on the seed alone.
    float frameRate = 60;
    float maxSeconds = 900;                            // of real time, game time frozen or not
    float progressInterval = 5;                        // seconds of game time between progress lines
    std::function<void(const std::string&)> progress;  // receives the progress lines, when set
    std::function<void(const engine::World&)> afterStep;  // called after every step of play, when set
};

struct RunResult {
    enum class Outcome { Won, Lost, Unfinished, NotStarted };
    Outcome outcome = Outcome::NotStarted;
    int level = 0;
    float gameSeconds = 0;
    int followers = 0;
    int enemiesLeft = 0;
    int enemiesTotal = 0;
    std::string reason;    // why it did not finish or start
    std::string panel;     // the result panel that opened: "win" or "lose"
    bool skinBar = false;  // the win panel ran the skin-progress bar, from skinFrom to skinTo
    float skinFrom = 0;
    float skinTo = 0;

    // "level 3: won after 41.2 s, followers 12, enemies left 0/36, panel win, skin 0.25 -> 0.50"
    std::string Summary() const;
};

// The game scene is up with its level controller; the level waits under the start menu from the frame
// after this first holds.
bool GameSceneReady(const engine::World& world);
// Presses the start menu's start control for a bot. One that steers the joystick itself rather than
// through a finger on the widget has the widget switched off. False when there is no start menu.
bool StartForBot(engine::World& world, bool fingerSteers = false);
// One frame of the autopilot's hands: holds the screen when it wants to and sets the joystick.
void AutopilotFrame(engine::World& world);

// The bot of --autopilot in a window or a play-test, in place of the mouse: it presses the start control
// once the level waits under the menu, then holds and steers; when the level ends the mouse takes over.
class LevelBot {
public:
    // False when the mouse drives this frame.
    bool Drive(engine::World& world);

private:
    bool ready_ = false;
    bool started_ = false;
    bool done_ = false;
};

// Waits (up to five seconds) for the track meshes that the generator thread is building and hands them
// over, without advancing the game: a window shows them a few frames in, but frames stepped back to back
// can finish first.
void WaitForTrackMeshes(engine::World& world);

// Plays the stored level of a world with the game's content registered: boots, presses the start
// control once the level has started, then plays frames until the level ends or the bound is reached,
// and then on unscaled time until the result panel's skin bar has stopped (at least a second).
RunResult RunLevel(engine::World& world, const RunOptions& options);
