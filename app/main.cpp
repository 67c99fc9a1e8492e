/*
 * Picks one mode from the command line, runs it and turns the outcome into the exit code: 2 for
 * bad usage, 1 for another exception from the mode, otherwise the mode's own value.
 */
#include <iostream>

#include "app/Authoring.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "app/Screenshot.h"
#include "app/Windowed.h"
#include "app/editor/EditorWindow.h"

#ifndef ARCHERS_ASSET_DIR
#define ARCHERS_ASSET_DIR "."
#endif

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv, ARCHERS_ASSET_DIR);
    } catch (const std::invalid_argument& e) {
        std::cerr << "archers: " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << USAGE;
        return 0;
    }
    try {
        // The first match wins: edit is tested before screenshot because RunEditor handles the two
        // together itself.
        if (!options.author.empty()) return AuthorLevels(options.author);
        if (options.edit) return RunEditor(options);
        if (options.screenshot) return TakeScreenshot(options);
        if (options.headless) return RunHeadless(options);
        return RunWindowed(options);
    } catch (const UsageError& e) {
        std::cerr << "archers: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "archers: " << e.what() << "\n";
        return 1;
    }
}
