#pragma once

#include <string>

namespace engine {
class World;
}

// What a player sees of the level in play, read from the game's objects: for the headless run's progress
// lines and summary, and for the page's state that the browser test reads.
struct PlayState {
    std::string scene;
    int level = 0;             // 0 until the game scene has a level controller
    bool playing = false;      // started from the menu and not ended yet
    float seconds = 0;         // of game time since the scene loaded (frozen in the menu)
    std::string panel;         // the open result or tutorial panel: "win", "lose", "tutorial" or ""
    float leaderDistance = 0;  // the crowd's leader, along the track
    int followers = 0;         // the leader not counted
    int enemiesLeft = 0;
    int enemiesTotal = 0;
};

PlayState ReadPlayState(const engine::World& world);
