/*
 * Renders one picture of the game to a PNG without a window. TakeScreenshot first brings the world
 * to the wanted moment, waits for the track meshes, and only then creates the GL context and
 * draws; WriteScreenshot reads the pixels back from the framebuffer bound at that time.
 */
#include "app/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <iostream>
#include <stdexcept>
#include <vector>

#include "app/GameWorld.h"
#include "app/LevelRun.h"
#include "app/render/GlRenderer.h"
#include "app/render/Offscreen.h"
#include "engine/world/World.h"
#include "game/content/Scenes.h"

namespace {

void Simulate(engine::World& world, const Options& options) {
    if (options.seconds <= 0) {
        // Boot and the game scene: the level's start freezes time under the start menu.
        world.LoadScene(BOOT_SCENE);
        // Sixty frames of 1/60 s make one second, time for the boot scene to give way to the game
        // scene and its menu.
        for (int frame = 0; frame < 60; ++frame) world.Frame(1.0f / 60.0f);
        return;
    }
    RunOptions run;
    run.driver = options.driver();
    run.seed = options.seed;
    // The seconds to play become the run's limit, so the run normally ends as unfinished, which is
    // no failure here.
    run.maxSeconds = options.seconds;
    RunResult result = RunLevel(world, run);
    std::cout << result.Summary() << std::endl;
}

}  // namespace

int WriteScreenshot(const std::filesystem::path& file, int width, int height) {
    // Four bytes a pixel, so 540x960 needs 2,073,600. A row is then a multiple of 4 bytes, which
    // fits GL's default pack alignment without padding. The casts make the product a size_t before
    // it can overflow an int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up, PNG rows top down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
        std::cerr << "archers: cannot write the screenshot '" << file.string() << "'\n";
        return 1;
    }
    std::cout << "screenshot written to " << file.string() << std::endl;
    return 0;
}

// Needs options.screenshot to be set, as it is read without a test. Exceptions from building,
// playing or drawing end here as exit code 1.
int TakeScreenshot(const Options& options) {
    try {
        auto world = MakeGameWorld(options);
        const int width = options.width, height = options.height;
        // Set before the simulation, so that the frames it steps already see the picture's size.
        world->input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
        Simulate(*world, options);
        WaitForTrackMeshes(*world);
        // The context must come before the framebuffer and the renderer, which use GL. Being
        // declared first, it is also destroyed after them.
        OffscreenContext context;
        Framebuffer framebuffer(width, height);
        GlRenderer renderer;
        renderer.Draw(*world, width, height);
        return WriteScreenshot(*options.screenshot, width, height);
    } catch (const std::exception& e) {
        std::cerr << "archers: screenshot failed: " << e.what() << "\n";
        return 1;
    }
}
