#pragma once

#include <emscripten/html5.h>

#include <string>

namespace engine {
class World;
}

// The level editor in the page, for ?edit=N (built-in level N, or the copy kept by its last save) and
// ?edit=new. Saving keeps the level in local storage; Download and Upload move it as a file.
// Returns why it cannot start, or empty.
std::string StartWebEditor(const std::string& edit, const char* canvas, const std::string& assetDir);
// One frame of the editor; the scales turn CSS pixels into framebuffer pixels. The world to draw.
engine::World& WebEditorFrame(int width, int height, double scaleX, double scaleY, double seconds);
// The page's pointer events while the editor runs.
EM_BOOL WebEditorTouch(int type, const EmscriptenTouchEvent* event);
EM_BOOL WebEditorMouse(int type, const EmscriptenMouseEvent* event);
