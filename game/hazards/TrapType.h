#pragma once

// The kinds of trap. Nothing in the game branches on it; it names the templates' kinds.
enum class TrapType {
    Guillotine = 0,
    Saw = 1,
    Spikes = 2,
};
