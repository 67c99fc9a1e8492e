#pragma once

// How a headless run touches the screen.
enum class Driver {
    Hold,       // holds the screen all the time and never steers
    Autopilot,  // holds the screen and steers for the helpful gates and away from traps
    NoTouch,    // never touches the screen
    Novice,     // plays as a newcomer, with a finger on the touch input
};
