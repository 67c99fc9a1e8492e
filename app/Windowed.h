#pragma once

#include "app/Options.h"

// Plays in a portrait window from the stored progress until the window is closed, then saves the store.
// Falls back to the headless run, with a message, when no window can be opened.
int RunWindowed(const Options& options);
