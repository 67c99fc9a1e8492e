/*
 * Checks the values and the geometry behind the widgets without drawing anything. A UIRect is
 * first laid out in reference units, inside its parent or the frame, and UISystem then scales and
 * shifts the result to screen pixels around the safe insets. A WorldText takes the other way, from
 * a point in the world through its camera to the screen. In all of these y grows upwards from the
 * bottom left corner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldText.h"
#include "engine/world/World.h"

using engine::Rect;
using engine::UIRect;
using engine::UISystem;
using engine::Vector2;
using engine::Vector3;

namespace {

// Compares field by field, so a failure tells which side or size is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Values outside the range are cut to it, infinity included. NaN has no nearest bound, since every
// comparison with it is false, so it is refused and the last valid value stays.
TEST(Image, FillStaysWithinZeroToOne) {
    engine::World world;
    auto& image = world.CreateGameObject("bar").AddComponent<engine::Image>();
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{-0.5f, 0}, {0, 0},    {0.4f, 0.4f},
                          {1, 1},     {1.7f, 1}, {-std::numeric_limits<float>::infinity(), 0}};
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
    image.SetFillAmount(0.25f);
    // Starts after the valid values have been set, so the entry found below comes from the NaN.
    engine::LogCapture log;
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    EXPECT_TRUE(log.Contains("'bar'"));
}

TEST(UIRect, ChildIsPlacedInItsParentsRect) {
    engine::World world;
    auto& panelObject = world.CreateGameObject("panel");
    auto& panel = panelObject.AddComponent<UIRect>();
    panel.anchor = {1, 1};  // the top right corner of the frame
    panel.pivot = {1, 1};
    panel.position = {-40, -40};
    panel.size = {400, 200};
    auto& child = world.CreateGameObject("label", &panelObject.transform()).AddComponent<UIRect>();
    child.size = {100, 50};

    const Vector2 frame{1080, 1920};
    // From the top right corner (1080, 1920) go 40 in and then the panel's own size: 1080 - 40 -
    // 400 = 640 and 1920 - 40 - 200 = 1680.
    ExpectRect(panel.ReferenceRect(frame), {640, 1680, 400, 200});
    struct Case {
        const char* name;
        Vector2 anchor, pivot, position;
        Rect expected;
    };
    // The anchor is a point of the parent, the pivot a point of the child that is put there, and
    // the position is added between them. For the last case the panel's top middle is (840, 1880),
    // moved to (850, 1860); half the width to the left and the full height down gives (800, 1810).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {790, 1755, 100, 50}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {640, 1680, 100, 50}},
        {"offset from the top", {0.5f, 1}, {0.5f, 1}, {10, -20}, {800, 1810, 100, 50}},
    };
    for (const Case& c : cases) {
        child.anchor = c.anchor;
        child.pivot = c.pivot;
        child.position = c.position;
        SCOPED_TRACE(c.name);
        ExpectRect(child.ReferenceRect(frame), c.expected);
    }
    // A backdrop covers its parent's rect and lays its children out in it.
    child.fullScreen = true;
    // The anchor, pivot, position and size left from the last case no longer count.
    ExpectRect(child.ReferenceRect(frame), {640, 1680, 400, 200});
}

TEST(UISystem, TheFrameKeepsWidgetsSizedAndReachesTheRealEdgesOfATallScreen) {
    engine::World world;
    // Leaves the pivot at its default, the middle. The top widget relies on this: 200 high and
    // centred 100 below the frame's top, it just touches the edge.
    auto widget = [&](Vector2 anchor, Vector2 position) -> UIRect& {
        auto& rect = world.CreateGameObject("widget").AddComponent<UIRect>();
        rect.anchor = anchor;
        rect.position = position;
        rect.size = {400, 200};
        return rect;
    };
    UIRect& centred = widget({0.5f, 0.5f}, {});
    UIRect& top = widget({0.5f, 1}, {0, -100});  // its top edge at the frame's top
    UIRect& backdrop = widget({0.5f, 0.5f}, {});
    backdrop.fullScreen = true;
    struct Case {
        const char* name;
        Vector2 screen;
        engine::Insets safe;
        float scale;
    };
    // Each scale is the smaller of width / 1080 and usable height / 1920. The wide window has 1.33
    // and 1, so its height decides; the phone with insets has 1.08 and about 1.19, so its width
    // does.
    const Case cases[] = {
        {"9:16 at half size", {540, 960}, {}, 0.5f},
        // Taller than 9:16: the frame is the full width and the full height.
        {"tall phone", {1080, 2340}, {}, 1},
        // Wider than 9:16: the frame keeps its shape over the game's view, centred across.
        {"wide window", {1440, 1920}, {}, 1},
        // A notch above and a bar below: the frame lies between them.
        {"phone with insets", {1170, 2532}, {0, 0, 102, 141}, 1170.0f / 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(UISystem::ScaleFor(c.screen, c.safe), c.scale);
        // A backdrop without a parent fills the real screen, including the strips beside the frame
        // and behind the insets that other widgets keep clear of.
        ExpectRect(UISystem::ScreenRect(backdrop, c.screen, c.safe), {0, 0, c.screen.x, c.screen.y});
        Rect middle = UISystem::ScreenRect(centred, c.screen, c.safe);
        Rect high = UISystem::ScreenRect(top, c.screen, c.safe);
        // Buttons keep their size on any screen: 400 x 200 units at the width's scale.
        EXPECT_NEAR(middle.width, 400 * c.scale, 1e-2f);
        EXPECT_NEAR(middle.height, 200 * c.scale, 1e-2f);
        EXPECT_NEAR(high.max().y, c.screen.y - c.safe.top, 1e-2f) << "the top widget is not at the top";
        // The middle of what lies between the two insets, which is off the screen's middle when
        // they differ. Across, the plain middle will do, as the cases have no insets at the sides.
        float safeMiddle = (c.safe.bottom + c.screen.y - c.safe.top) / 2;
        EXPECT_NEAR(middle.center().y, safeMiddle, 1e-2f);
        EXPECT_NEAR(middle.center().x, c.screen.x / 2, 1e-2f);
        // Goes back from pixels to reference units. The corner has to match the layout made with
        // the same frame size, or presses would miss the widgets they are drawn on.
        Vector2 corner = UISystem::ToReference(middle.min(), c.screen, c.safe);
        Rect expected = centred.ReferenceRect(UISystem::FrameSize(c.screen, c.safe));
        EXPECT_NEAR(corner.x, expected.x, 1e-2f);
        EXPECT_NEAR(corner.y, expected.y, 1e-2f);
    }
    // Insets that leave no room count for nothing.
    EXPECT_FLOAT_EQ(UISystem::ScaleFor({540, 960}, {0, 0, 500, 500}), 0.5f);
}

// The camera stands 10 units in front of the text and looks along positive z. The text is not
// given the camera here, so that each test decides when to connect them.
class WorldTextTest : public ::testing::Test {
protected:
    WorldTextTest() {
        camera.transform().SetPosition({0, 0, -10});
        text.transform().SetPosition({0, 0, 0});
    }

    // Has to be declared first, since the two references below are taken from objects it creates.
    engine::World world;
    engine::Camera& camera = world.CreateGameObject("camera").AddComponent<engine::Camera>();
    engine::WorldText& text = world.CreateGameObject("gate").AddComponent<engine::WorldText>();
};

TEST_F(WorldTextTest, FollowsItsObjectOnScreen) {
    EXPECT_FALSE(text.ScreenPosition()) << "no camera yet";
    text.SetCamera(&camera);
    auto centre = text.ScreenPosition();
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 540, 1e-2f);
    EXPECT_NEAR(centre->y, 960, 1e-2f);
    // The third component is the distance in front of the camera, from z = -10 to 0.
    EXPECT_NEAR(centre->z, 10, 1e-3f);

    text.offset = {0, 2, 0};
    text.transform().SetPosition({1, 0, 5});
    auto moved = text.ScreenPosition();
    ASSERT_TRUE(moved);
    // The object's position (1, 0, 5) plus the offset (0, 2, 0).
    Vector3 expected = camera.WorldToScreenPoint({1, 2, 5});
    EXPECT_NEAR(moved->x, expected.x, 1e-2f);
    EXPECT_NEAR(moved->y, expected.y, 1e-2f);
    // Checks the direction without relying on the camera's own conversion: right and up in the
    // world are right and up on the screen.
    EXPECT_GT(moved->x, 540);
    EXPECT_GT(moved->y, 960);
}

TEST_F(WorldTextTest, HasNoScreenPositionBehindOrWithoutItsCamera) {
    text.SetCamera(&camera);
    // 10 units behind the camera. A point there could still be projected to a place on the screen,
    // so the text has to give no position at all.
    text.transform().SetPosition({0, 0, -20});
    EXPECT_FALSE(text.ScreenPosition()) << "behind the camera";
    text.transform().SetPosition({0, 0, 0});
    world.Destroy(camera.gameObject());
    // Carries out the destruction. From here on the fixture's camera reference must not be used,
    // and the text has to report null instead of keeping a pointer to it.
    world.Frame(0.1f);
    EXPECT_EQ(text.camera(), nullptr);
    EXPECT_FALSE(text.ScreenPosition());
}

}  // namespace
