#include "app/render/InterfaceLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldText.h"
#include "engine/world/World.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;

namespace {

// The font and the pictures are painted once for all the cases.
class InterfaceLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        font = new Font(Font::DEFAULT_FILE);
        pictures = new PictureAtlas();
    }
    static void TearDownTestSuite() {
        delete font;
        delete pictures;
    }

    std::vector<InterfaceShape> Build(int width, int height, const engine::Camera* camera = nullptr) {
        Rect scene{0, 0, static_cast<float>(width), static_cast<float>(height)};
        std::vector<InterfaceShape> shapes;
        InterfaceLayout(*font, *pictures).Build(world, width, height, camera, scene, 60, shapes);
        return shapes;
    }

    // A widget: a rect of `size` reference units about `anchor` of the frame.
    GameObject& Widget(Vector2 anchor, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject& object = world.CreateGameObject("widget");
        auto& rect = object.AddComponent<engine::UIRect>();
        rect.anchor = anchor;
        rect.pivot = pivot;
        rect.size = size;
        return object;
    }

    static inline Font* font = nullptr;
    static inline PictureAtlas* pictures = nullptr;
    engine::World world;
};

template <class T>
std::vector<T> Only(const std::vector<InterfaceShape>& shapes) {
    std::vector<T> found;
    for (const InterfaceShape& shape : shapes)
        if (auto* s = std::get_if<T>(&shape)) found.push_back(*s);
    return found;
}

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// The glyphs' bounding box.
Rect Extent(const std::vector<InterfaceQuad>& glyphs) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const InterfaceQuad& q : glyphs) {
        x0 = std::min(x0, q.x0);
        y0 = std::min(y0, q.y0);
        x1 = std::max(x1, q.x1);
        y1 = std::max(y1, q.y1);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// A button of 400 x 120 reference units in the middle of the frame: a darker lip 7% of its height below
// the plate, both with corners of 18% of the shorter side, wherever the frame lies on the screen.
TEST_F(InterfaceLayoutTest, AButtonIsAPlateOverADarkerLip) {
    GameObject& button = Widget({0.5f, 0.5f}, {400, 120});
    auto& image = button.AddComponent<engine::Image>();
    image.color = Color(0.2f, 0.8f, 0.3f, 1);
    button.AddComponent<engine::Button>();
    struct Case {
        int width, height;
        Rect plate;  // pixels
    };
    const Case cases[] = {
        {540, 960, {170, 450, 200, 60}},      // 9:16 at half the reference size
        {1080, 2340, {340, 1110, 400, 120}},  // a taller phone: the frame grows taller, the scale stays
        {1280, 720, {565, 337.5f, 150, 45}},  // a wide window: the frame keeps 9:16, centred across
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        auto plates = Only<InterfaceRoundedRect>(Build(c.width, c.height));
        ASSERT_EQ(plates.size(), 2u) << what;
        const InterfaceRoundedRect &lip = plates[0], &plate = plates[1];
        ExpectRect(plate.rect, c.plate, what + ": the plate");
        Rect below = c.plate;
        below.y -= c.plate.height * 0.07f;
        ExpectRect(lip.rect, below, what + ": the lip");
        EXPECT_NEAR(plate.radius, c.plate.height * 0.18f, 1e-3f) << what;
        EXPECT_EQ(lip.radius, plate.radius) << what;
        EXPECT_EQ(plate.colour, image.color) << what;
        EXPECT_NEAR(lip.colour.g, image.color.g * 0.7f, 1e-6f) << what;
        EXPECT_EQ(lip.colour.a, 1) << what;
    }
}

// A caption centred in its rect: a shadow run first, offset down and right, then the glyphs in the
// text's colour, at the font size times the screen's scale.
TEST_F(InterfaceLayoutTest, ALabelIsAShadowedRunOfGlyphsCentredInItsRect) {
    GameObject& label = Widget({0.5f, 0.5f}, {600, 100});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "PLAY";
    text.fontSize = 80;
    text.color = Color(1, 1, 1, 1);
    auto glyphs = Only<InterfaceQuad>(Build(540, 960));
    ASSERT_EQ(glyphs.size(), 8u) << "four letters and their shadows";
    std::vector<InterfaceQuad> shadow(glyphs.begin(), glyphs.begin() + 4),
        letters(glyphs.begin() + 4, glyphs.end());
    for (const InterfaceQuad& q : glyphs) EXPECT_EQ(q.fill, ShapeFill::Glyph);
    for (const InterfaceQuad& q : letters) EXPECT_EQ(q.colour, text.color);
    for (const InterfaceQuad& q : shadow) EXPECT_EQ(q.colour, Color(0, 0, 0, 0.35f));
    // 40 pixels high on a half-size screen; the shadow drops 5% of that (at least a pixel).
    float drop = 2;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(shadow[i].x0 - letters[i].x0, drop, 1e-3f);
        EXPECT_NEAR(shadow[i].y0 - letters[i].y0, -drop, 1e-3f);
    }
    Rect run = Extent(letters);
    EXPECT_NEAR(run.x + run.width / 2, 270, 3) << "centred across the screen";
    EXPECT_GT(run.height, 40 * 0.6f) << "capitals of a 40 pixel text";
    EXPECT_LT(run.height, 40);
    EXPECT_NEAR(run.y + run.height / 2, 480, 4) << "centred on the rect's middle";
    for (size_t i = 1; i < 4; ++i) EXPECT_GT(letters[i].x0, letters[i - 1].x0) << "left to right";
}

// Lines break at each '\n', without an empty line after a last one, and the block stays centred on the
// rect's middle.
TEST_F(InterfaceLayoutTest, TextBreaksIntoLinesCentredAsABlock) {
    GameObject& label = Widget({0.5f, 0.5f}, {600, 100});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 80;
    text.text = "A";
    float oneLine = Only<InterfaceQuad>(Build(540, 960)).back().y0;
    const float lineHeight = 40 * 1.15f;
    struct Case {
        const char* text;
        int lines, firstOn, lastOn;  // lines in all, and those of the two letters, from 0 at the top
    };
    const Case cases[] = {
        {"AA", 1, 0, 0}, {"A\nA", 2, 0, 1}, {"A\nA\n", 2, 0, 1}, {"A\n\nA", 3, 0, 2}, {"\nA\nA", 3, 1, 2},
    };
    for (const Case& c : cases) {
        text.text = c.text;
        auto glyphs = Only<InterfaceQuad>(Build(540, 960));
        ASSERT_EQ(glyphs.size(), 4u) << c.text << ": two letters and their shadows";
        for (int k : {0, 1}) {
            float top = lineHeight * static_cast<float>(c.lines - 1) * 0.5f;
            float expected = oneLine + top - lineHeight * static_cast<float>(k == 0 ? c.firstOn : c.lastOn);
            EXPECT_NEAR(glyphs[2 + k].y0, expected, 1e-3f) << c.text << ", letter " << k;
        }
    }
}

// A backdrop over the whole screen keeps square corners; a plate on its own gets round ones; widgets
// follow in creation order, under a later one.
TEST_F(InterfaceLayoutTest, BackdropsAreSquareAndWidgetsKeepTheirOrder) {
    GameObject& backdrop = world.CreateGameObject("backdrop");
    backdrop.AddComponent<engine::UIRect>().fullScreen = true;
    backdrop.AddComponent<engine::Panel>().color = Color(0, 0, 0, 0.5f);
    GameObject& plate = Widget({0.5f, 1}, {1000, 200}, {0.5f, 1});
    plate.AddComponent<engine::Panel>().color = Color(0.1f, 0.2f, 0.5f, 1);
    GameObject& hidden = Widget({0.5f, 0.5f}, {100, 100});
    hidden.AddComponent<engine::Panel>();
    hidden.SetActive(false);
    auto plates = Only<InterfaceRoundedRect>(Build(1080, 2340));
    ASSERT_EQ(plates.size(), 2u) << "the hidden widget draws nothing";
    ExpectRect(plates[0].rect, {0, 0, 1080, 2340}, "the backdrop");
    EXPECT_EQ(plates[0].radius, 0);
    ExpectRect(plates[1].rect, {40, 2140, 1000, 200}, "the plate against the top edge");
    EXPECT_NEAR(plates[1].radius, 36, 1e-3f);
}

// A sign in the world: outlined (eight dark rims and the glyphs), where the camera sees it, and nothing
// of it once it is behind the camera.
TEST_F(InterfaceLayoutTest, SignsInTheWorldAreOutlinedWhereTheCameraSeesThem) {
    GameObject& eye = world.CreateGameObject("camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetScreenSize(540, 960);
    GameObject& sign = world.CreateGameObject("sign");
    sign.transform().SetPosition({0, 0, 10});
    auto& says = sign.AddComponent<engine::WorldText>();
    says.text = "x2";
    says.worldHeight = 1;
    auto glyphs = Only<InterfaceQuad>(Build(540, 960, &camera));
    ASSERT_EQ(glyphs.size(), 18u) << "two glyphs, nine times";
    Rect run = Extent({glyphs.end() - 2, glyphs.end()});
    EXPECT_NEAR(run.x + run.width / 2, 270, 3) << "straight ahead, in the middle";
    sign.transform().SetPosition({0, 0, -10});
    EXPECT_TRUE(Only<InterfaceQuad>(Build(540, 960, &camera)).empty());
}
