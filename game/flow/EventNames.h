#pragma once

// The kinds of analytics report; Interstitial and Rewarded produce none.
enum class EventNames { Start = 0, Complete = 1, Fail = 2, Interstitial = 3, Rewarded = 4 };
