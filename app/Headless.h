#pragma once

#include "app/Options.h"

// Boots without a window, loads the game scene with the stored (or asked) level and prints what was
// built. Returns the process exit code.
int RunHeadless(const Options& options);
