#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Pixels along each edge of the screen that notches and rounded corners may hide (a browser's safe-area
// insets).
struct Insets {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// The primary pointer (mouse button or first touch) as seen this frame, in screen pixels with the
// origin at the bottom left. The app or a test feeds it before each frame.
struct Input {
    bool pointerHeld = false;      // held during this frame
    bool pointerPressed = false;   // went down this frame
    bool pointerReleased = false;  // went up this frame
    Vector2 pointerPosition;
    Vector2 screenSize{1080, 1920};
    Insets safeInsets;  // the interface is laid out inside them

    // Feeds the next frame: pressed and released follow from the change of the held state.
    void SetPointer(bool held, Vector2 position) {
        pointerPressed = held && !pointerHeld;
        pointerReleased = !held && pointerHeld;
        pointerHeld = held;
        pointerPosition = position;
    }
};

}  // namespace engine
