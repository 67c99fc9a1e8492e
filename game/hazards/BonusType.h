#pragma once

#include "engine/core/StoredRange.h"

// What a gate or a speed panel does when the leader enters it. The values are stored in level files.
enum class BonusType {
    AddArchers = 0,
    MultiplyArchers = 1,
    ArrowUpgrade = 2,
    ArrowPowerUp = 3,
    ShootForAllies = 4,
    SpeedUp = 5,
    SpeedDown = 6,
};
constexpr engine::StoredRange StoredValues(BonusType) {
    return {0, 6};
}
