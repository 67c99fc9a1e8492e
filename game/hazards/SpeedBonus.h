#pragma once

// A change of the leader's speed variation: Decrease and Increase add -0.8 or +0.8 times its base speed,
// Neutral resets the variation to 0.
enum class SpeedBonus {
    Decrease = 0,
    Neutral = 1,
    Increase = 2,
};
