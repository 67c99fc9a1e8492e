// The game in a phone's browser: a WebGL2 canvas filling the page, touch and mouse as the pointer,
// sound through the page's OpenAL, progress in local storage. The page (index.html) hosts the canvas
// and calls the exported functions below.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/GameWorld.h"
#include "app/LevelRun.h"
#include "app/PlayState.h"
#include "app/audio/OpenAlBackend.h"
#include "app/render/GlRenderer.h"
#include "app/web/LocalStorageBackend.h"
#include "app/web/WebEditor.h"
#include "engine/core/FixedStepClock.h"

namespace {

constexpr const char* CANVAS = "#canvas";
// Where the build packs the levels and the font.
constexpr const char* ASSET_DIR = "/";
constexpr const char* FONT_FILE = "/fonts/DejaVuSans.ttf";
// Kept in the page's memory only: analytics never leave the device, and here not even the page.
constexpr const char* DATA_DIR = "/data";

EM_JS(void, PageRunning, (), {
    if (Module.onRunning) Module.onRunning();
});

// "?debug" in the page's address shows the testers' level panel.
EM_JS(bool, PageAsksForDebug, (), { return new URLSearchParams(location.search).has('debug'); });

// "?autopilot" lets the window's bot play each level in place of the finger until the level ends.
EM_JS(bool, PageAsksForAutopilot, (), { return new URLSearchParams(location.search).has('autopilot'); });

// "?edit=N" or "?edit=new" opens the level editor; an empty string plays the game.
EM_JS(char*, PageAsksToEdit, (), {
    const edit = new URLSearchParams(location.search).get('edit');
    if (edit == null) return 0;
    const size = lengthBytesUTF8(edit) + 1;
    const copy = _malloc(size);
    stringToUTF8(edit, copy, size);
    return copy;
});

// What a frame needs of the page, read in one call from JavaScript: the canvas's size in CSS pixels,
// the device's pixels per CSS pixel, the canvas's size in its own pixels, and the safe-area insets in CSS
// pixels (left, right, bottom, top).
struct PageView {
    double cssWidth = 0, cssHeight = 0;
    double ratio = 1;
    double canvasWidth = 0, canvasHeight = 0;
    double insets[4] = {};
};

EM_JS(void, ReadPageView, (PageView * view), {
    const canvas = Module.canvas;
    const rect = canvas.getBoundingClientRect();
    const area = Module.safeArea || [ 0, 0, 0, 0 ];
    const at = view >> 3;
    HEAPF64[at] = rect.width;
    HEAPF64[at + 1] = rect.height;
    HEAPF64[at + 2] = devicePixelRatio;
    HEAPF64[at + 3] = canvas.width;
    HEAPF64[at + 4] = canvas.height;
    for (let i = 0; i < 4; ++i) HEAPF64[at + 5 + i] = area[i];
});

EM_JS(void, PageStopped, (const char* why), {
    if (Module.onStopped) Module.onStopped(UTF8ToString(why));
});

// The primary pointer in CSS pixels from the canvas's top left, fed by the event callbacks.
struct Pointer {
    bool held = false;
    // A tap shorter than a frame goes down and up between two frames; it still counts as one frame held.
    bool pressedSinceFrame = false;
    double x = 0, y = 0;
    int finger = -1;  // the touch that steers, or -1

    void Press(double px, double py) {
        held = pressedSinceFrame = true;
        Move(px, py);
    }
    void Move(double px, double py) {
        x = px;
        y = py;
    }
};

struct Game {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<GlRenderer> renderer;
    Pointer pointer;
    engine::FixedStepClock clock;
    double last = 0;
    bool running = false;
    bool editing = false;  // the page is the level editor
    std::optional<LevelBot> autopilot;
};

// Lives as long as the page.
Game* game = nullptr;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (game->editing) return WebEditorTouch(type, event);
    Pointer& pointer = game->pointer;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A second finger neither steers nor taps.
            if (pointer.finger < 0) {
                pointer.finger = touch.identifier;
                pointer.Press(touch.targetX, touch.targetY);
            }
        } else if (touch.identifier == pointer.finger) {
            pointer.Move(touch.targetX, touch.targetY);
            if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
                pointer.finger = -1;
                pointer.held = false;
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (game->editing) return WebEditorMouse(type, event);
    Pointer& pointer = game->pointer;
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            pointer.Press(event->targetX, event->targetY);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            pointer.Move(event->targetX, event->targetY);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            pointer.held = false;
            break;
    }
    return EM_TRUE;
}

void Stop(const std::string& why) {
    std::cerr << "[error] archers: " << why << std::endl;
    emscripten_cancel_main_loop();
    PageStopped(why.c_str());
}

// Steps the world that `step` returns and draws it; the page hears when the first frame is shown.
template <class Step>
void Show(Step step, int width, int height) {
    try {
        game->renderer->Draw(step(), width, height);
    } catch (const std::exception& e) {
        Stop(e.what());
        return;
    }
    if (!game->running) {
        game->running = true;
        PageRunning();
    }
}

void Frame() {
    PageView view;
    ReadPageView(&view);
    int width = static_cast<int>(std::lround(view.cssWidth * view.ratio));
    int height = static_cast<int>(std::lround(view.cssHeight * view.ratio));
    double now = emscripten_get_now() / 1000.0;
    if (width <= 0 || height <= 0) {
        game->last = now;
        return;
    }
    if (view.canvasWidth != width || view.canvasHeight != height)
        emscripten_set_canvas_element_size(CANVAS, width, height);

    // CSS pixels from the top left; the game wants framebuffer pixels from the bottom left.
    float sx = static_cast<float>(width / view.cssWidth);
    float sy = static_cast<float>(height / view.cssHeight);
    if (game->editing) {
        double seconds = now - game->last;
        game->last = now;
        Show([&]() -> engine::World& { return WebEditorFrame(width, height, sx, sy, seconds); }, width,
             height);
        return;
    }
    engine::World& world = *game->world;
    Pointer& pointer = game->pointer;
    world.input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
    const auto inset = [&](int side, float scale) { return static_cast<float>(view.insets[side]) * scale; };
    world.input().safeInsets = {inset(0, sx), inset(1, sx), inset(2, sy), inset(3, sy)};
    engine::Vector2 position(static_cast<float>(pointer.x) * sx,
                             static_cast<float>(height) - static_cast<float>(pointer.y) * sy);

    // A tab in the background gets no frames: the clock's bound keeps the return from throwing the crowd
    // down the track.
    int steps = game->clock.StepsFor(now - game->last);
    game->last = now;
    Show(
        [&]() -> engine::World& {
            // A frame between two steps feeds none: its tap and its finger's movement go to the next step.
            for (; steps > 0; --steps) {
                if (!(game->autopilot && game->autopilot->Drive(world)))
                    world.input().SetPointer(pointer.held || pointer.pressedSinceFrame, position);
                pointer.pressedSinceFrame = false;
                world.Frame(game->clock.step());
            }
            return world;
        },
        width, height);
}

void StartGame();
void ListenToPointer();

// The game or the editor, or a message for the page on why it cannot run.
std::string Start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    game->context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (game->context <= 0) return "this browser cannot draw with WebGL 2";
    emscripten_webgl_make_context_current(game->context);

    game->renderer = std::make_unique<GlRenderer>(FONT_FILE);
    if (char* edit = PageAsksToEdit()) {
        std::string which = edit;
        std::free(edit);
        game->editing = true;
        if (std::string problem = StartWebEditor(which, CANVAS, ASSET_DIR); !problem.empty()) return problem;
    } else {
        StartGame();
    }
    ListenToPointer();
    game->last = emscripten_get_now() / 1000.0;
    return {};
}

// The game's world, from the stored progress.
void StartGame() {
    Options options;
    options.assetDir = ASSET_DIR;
    options.dataDir = DATA_DIR;
    options.debug = PageAsksForDebug();
    if (PageAsksForAutopilot()) game->autopilot.emplace();
    game->world = MakeGameWorld(options, std::make_unique<LocalStorageBackend>(),
                                std::make_unique<LocalStorageBackend>(LocalStorageBackend::SETTINGS_KEY));
    // The page's audio waits for the first touch (the page resumes it); without Web Audio it is silent.
    if (auto sound = OpenAlBackend::Open())
        game->world->audio().SetBackend(std::move(sound));
    else
        std::cerr << "[warning] archers: no sound in this browser; playing without sound" << std::endl;
    game->world->LoadScene(BootSceneName());
}

void ListenToPointer() {
    emscripten_set_touchstart_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_FALSE, OnMouse);
    // A release outside the canvas still ends the hold.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
}

}  // namespace

// Called by the page when it is hidden or closed.
extern "C" EMSCRIPTEN_KEEPALIVE void archers_save() {
    if (game && game->world) game->world->store().Save();
}

// A small read-only view of the game for tests, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* archers_state() {
    static std::string text;
    if (!game || !game->world) return "null";
    PlayState state = ReadPlayState(*game->world);
    text = nlohmann::json{{"scene", state.scene},
                          {"level", state.level},
                          {"playing", state.playing},
                          {"seconds", state.seconds},
                          {"panel", state.panel},
                          {"leaderDistance", state.leaderDistance},
                          {"followers", state.followers},
                          {"enemiesLeft", state.enemiesLeft},
                          {"enemiesTotal", state.enemiesTotal}}
               .dump();
    return text.c_str();
}

int main() {
    game = new Game;
    std::string problem;
    try {
        problem = Start();
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        Stop(problem);
        return 1;
    }
    // Frames come from the browser's animation frames; main returns and the page keeps the game.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
