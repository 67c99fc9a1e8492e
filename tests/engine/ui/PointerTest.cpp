/*
 * Plays a finger or mouse through the UI, one frame at a time, and checks who reacts to it. Each
 * frame first sets the pointer in the world's input and then runs the world, which handles a
 * press, a drag or a release by comparing it with what went before. So a click takes at least two
 * frames, and a test has to release the pointer before it can begin another press. The joystick
 * tests build on the same fixture with a full-size screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/ui/UIRect.h"
#include "engine/world/World.h"

using engine::Button;
using engine::Vector2;

namespace {

// A half-size screen, so that a press only lands when the reference frame is mapped to pixels.
class PointerTest : public ::testing::Test {
protected:
    // Half of the 1080 x 1920 reference frame in both directions, so one pixel is two reference
    // units.
    PointerTest() { world.input().screenSize = {540, 960}; }

    // A button over the reference rect [x, x + w] x [y, y + h] that counts its clicks.
    Button& MakeButton(const std::string& name, float x, float y, float w, float h, int& clicks) {
        auto& object = world.CreateGameObject(name);
        auto& rect = object.AddComponent<engine::UIRect>();
        // With both at the bottom left, the position is simply the rect's own bottom left corner.
        rect.anchor = rect.pivot = {0, 0};
        rect.position = {x, y};
        rect.size = {w, h};
        auto& button = object.AddComponent<Button>();
        // Keeps a reference to the caller's counter, which has to outlive the last click on this
        // button.
        button.onClick.Subscribe([&clicks] { ++clicks; });
        return button;
    }

    // One frame with the pointer as given, in screen pixels.
    void Frame(bool held, Vector2 pixels) {
        // Has to come before the world's frame, which would otherwise still see the pointer of the
        // previous one.
        world.input().SetPointer(held, pixels);
        world.Frame(1.0f / 30);
    }

    engine::World world;
};

// Reference (440..640, 860..1060) is pixels (220..320, 430..530) on this screen.
constexpr Vector2 INSIDE{270, 480};
// Reference (200, 200), to the left of and below the buttons made in these tests.
constexpr Vector2 OUTSIDE{100, 100};

// A click needs both ends of the press on the button. Dragging off it before the release cancels
// the click, and dragging onto it from elsewhere does not start one.
TEST_F(PointerTest, ButtonClicksOnPressAndReleaseInsideWhileShownAndInteractable) {
    struct Case {
        const char* name;
        Vector2 press, release;
        bool interactable, shown;
        int clicks;
    };
    const Case cases[] = {
        {"inside", INSIDE, INSIDE, true, true, 1},
        {"released outside", INSIDE, OUTSIDE, true, true, 0},
        {"pressed outside", OUTSIDE, INSIDE, true, true, 0},
        {"not interactable", INSIDE, INSIDE, false, true, 0},
        {"hidden", INSIDE, INSIDE, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Button& button = MakeButton(c.name, 440, 860, 200, 200, clicks);
        button.interactable = c.interactable;
        button.gameObject().SetActive(c.shown);
        Frame(true, c.press);
        // Moves the held pointer to the place of release one frame early, so the drag is seen
        // apart from the release.
        Frame(true, c.release);
        EXPECT_EQ(clicks, 0) << "nothing before the release";
        Frame(false, c.release);
        EXPECT_EQ(clicks, c.clicks);
        // The next case puts its button in the same place, where this one could take the press.
        // The frame that follows lets the destruction happen and leaves the pointer up and away.
        world.Destroy(button.gameObject());
        Frame(false, OUTSIDE);
    }
}

TEST_F(PointerTest, ButtonChangedDuringThePressDoesNotClick) {
    int clicks = 0;
    Button& button = MakeButton("retry", 440, 860, 200, 200, clicks);
    Frame(true, INSIDE);
    button.gameObject().SetActive(false);
    Frame(false, INSIDE);
    EXPECT_EQ(clicks, 0) << "hidden while held";

    // One button serves all three parts, so each puts it into the state it needs and begins with a
    // fresh press.
    button.gameObject().SetActive(true);
    Frame(true, INSIDE);
    // Stays off after this part: the last press below relies on starting with the button disabled.
    button.interactable = false;
    Frame(false, INSIDE);
    EXPECT_EQ(clicks, 0) << "disabled while held";

    // Enabled only while held: the press began on a button that took no presses.
    Frame(true, INSIDE);
    button.interactable = true;
    Frame(false, INSIDE);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, TopmostButtonTakesThePressAndHoldToRunIsTold) {
    int below = 0, above = 0;
    MakeButton("below", 440, 860, 200, 200, below);
    // Made later, so it lies on top. The two share the strip from 540 to 640, and the press at x =
    // 540 falls on this button's left edge, which counts as inside.
    Button& top = MakeButton("above", 540, 860, 200, 200, above);
    Frame(true, OUTSIDE);
    EXPECT_FALSE(world.ui().PointerOverButton());
    Frame(false, OUTSIDE);

    Frame(true, INSIDE);  // reference (540, 960): on both
    EXPECT_TRUE(world.ui().PointerOverButton());
    Frame(true, OUTSIDE);
    EXPECT_TRUE(world.ui().PointerOverButton()) << "the press began on a button";
    Frame(true, INSIDE);
    Frame(false, INSIDE);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // With the press over and the pointer away, nothing keeps the answer true any more.
    Frame(false, OUTSIDE);
    EXPECT_FALSE(world.ui().PointerOverButton());

    // A disabled button still blocks the press from what lies under it, so the lower button gets
    // no click either.
    top.interactable = false;  // shown but greyed: still not a press for the game
    Frame(true, INSIDE);
    EXPECT_TRUE(world.ui().PointerOverButton());
    Frame(false, INSIDE);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

// A width of 0 gives no usable scale, so no press can be placed on a button. Two frames run into
// this, yet the log may hold only one entry.
TEST_F(PointerTest, ScreenWithoutASizeIsReportedOnce) {
    int clicks = 0;
    MakeButton("retry", 440, 860, 200, 200, clicks);
    world.input().screenSize = {0, 960};
    engine::LogCapture log;
    Frame(true, INSIDE);
    Frame(false, INSIDE);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("screen size"));
}

class JoystickWidgetTest : public PointerTest {
protected:
    JoystickWidgetTest() {
        // Replaces the half size set by the base constructor, which runs first. Here one pixel is
        // one reference unit, so distances and the knob's radius can be read directly.
        world.input().screenSize = {1080, 1920};
        auto& object = world.CreateGameObject("joystick");
        joystick = &object.AddComponent<engine::Joystick>();
        widget = &object.AddComponent<engine::JoystickWidget>();
    }

    // Both components belong to the world's object; these pointers are only valid while it exists.
    engine::Joystick* joystick;
    engine::JoystickWidget* widget;
};

TEST_F(JoystickWidgetTest, FeedsTheFrameHorizontalMovement) {
    // A frame's move across half the screen (540 pixels) is worth xRange.
    struct Case {
        const char* name;
        float xRange;
        float fromX, toX;
        float value;
    };
    // The value is the move in pixels / 540 * xRange, held within -1 to 1. A move of 54 gives 0.1,
    // or 0.2 with a range of 2, and 900 gives about 1.67, which is cut to 1.
    const Case cases[] = {
        {"still", 1, 540, 540, 0},
        {"a tenth right", 1, 540, 594, 0.1f},
        {"a tenth left", 1, 540, 486, -0.1f},
        {"wider range", 2, 540, 594, 0.2f},
        {"clamped right", 1, 100, 1000, 1},
        {"clamped left", 3, 600, 300, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widget->xRange = c.xRange;
        Frame(true, {c.fromX, 500});
        EXPECT_FLOAT_EQ(joystick->Horizontal(), 0) << "the touch itself moves nothing";
        Frame(true, {c.toX, 500});
        EXPECT_NEAR(joystick->Horizontal(), c.value, 1e-5f);
        // Steering follows the movement since the last frame and not the distance from the first
        // touch, so the same position again gives 0.
        Frame(true, {c.toX, 500});
        EXPECT_FLOAT_EQ(joystick->Horizontal(), 0) << "a finger at rest steers no more";
        Frame(false, {c.toX, 500});
        EXPECT_FLOAT_EQ(joystick->Horizontal(), 0);
        EXPECT_FALSE(widget->IsShown());
    }
}

TEST_F(JoystickWidgetTest, ShowsBaseAndKnobUnderTheFinger) {
    widget->knobRadius = 100;
    Frame(true, {540, 500});
    EXPECT_TRUE(widget->IsShown());
    EXPECT_EQ(widget->basePosition(), Vector2(540, 500));
    // 60 pixels from the base and within the radius of 100, so the knob sits right under the
    // finger.
    Frame(true, {600, 500});
    EXPECT_EQ(widget->knobPosition(), Vector2(600, 500));
    // 300 pixels above the base: the knob keeps the direction but stops at 100, at y = 600. The
    // base stays where the touch began.
    Frame(true, {540, 800});
    EXPECT_EQ(widget->knobPosition(), Vector2(540, 600)) << "held within its radius";
    EXPECT_EQ(widget->basePosition(), Vector2(540, 500));
    Frame(false, {540, 800});
    EXPECT_FALSE(widget->IsShown());
}

TEST_F(JoystickWidgetTest, LeavesPressesOnButtonsAndDirectSteeringAlone) {
    int clicks = 0;
    MakeButton("play", 440, 860, 200, 200, clicks);
    Frame(true, {540, 960});
    // A drag of 260 pixels, which would steer by about 0.48 if the widget had taken this press.
    Frame(true, {800, 960});
    EXPECT_FALSE(widget->IsShown());
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0);
    Frame(false, {800, 960});

    // The widget resets the value when a finger lifts, but without a touch of its own it must not
    // write at all, or it would wipe this value in the next frame.
    joystick->SetHorizontal(0.3f);  // steered by code, no finger down
    Frame(false, {800, 960});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.3f);
}

TEST_F(JoystickWidgetTest, RefusesARangeOfZero) {
    // A range of 0 would make every move steer by 0 without a word. The log entry tells it apart
    // from a finger at rest, and names both the field and the object.
    widget->xRange = 0;
    engine::LogCapture log;
    Frame(true, {540, 500});
    Frame(true, {600, 500});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0);
    EXPECT_TRUE(log.Contains("xRange"));
    EXPECT_TRUE(log.Contains("'joystick'"));
}

}  // namespace
