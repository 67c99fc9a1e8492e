#pragma once

#include <filesystem>

#include "app/Options.h"

// Plays options.seconds of the stored (or asked) level, or stops at the start menu for 0, renders one
// frame offscreen (EGL without a surface: no window or display needed) and writes it to
// options.screenshot as a PNG. Returns the process exit code.
int TakeScreenshot(const Options& options);

// The current framebuffer, width x height from the bottom left, as a PNG. Returns the exit code.
int WriteScreenshot(const std::filesystem::path& file, int width, int height);
