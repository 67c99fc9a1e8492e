/*
 * Runs a touch editor over a LevelDocument and play-tests the level in a second world. Frame
 * drives it: while play_ exists, PlayFrame takes over; otherwise buttons get the pointer first,
 * the actions they queued in pending_ run through Act and Step, and the remaining input becomes
 * orbiting, picking or dragging. Camera, texts and overlay are refreshed last. The interface lives
 * in the document's own world, so Attach builds it again when the document's generation changes.
 * Layout writes the row names and button actions that later clicks send, which ties what is shown
 * to what Act understands.
 */
#include "app/editor/EditorSession.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/render/GlRenderer.h"
#include "curve/geometry/Curve3D.h"
#include "engine/assets/ObjectTree.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/MemoryStoreBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/world/World.h"
#include "game/content/Content.h"
#include "game/content/Scenes.h"
#include "game/editor/ObjectPalette.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Marrowby::Quillon::Curve3DEditMode;
using Marrowby::Quillon::MeshGenerationMode;
using Marrowby::Quillon::PointGroupIndex;

namespace {

constexpr float W = engine::UIRect::REFERENCE_WIDTH;
constexpr float TEXT = 34;
// Row widgets are made once, so this caps what a tab can show. An object's heading takes one row,
// which leaves seven for its fields.
constexpr int ROWS = 8;
constexpr int CONTEXT_BUTTONS = 4;
// How far a press may wander and still be a tap, in pixels.
constexpr float TAP_SLOP = 10;
// After a play-test has ended, the result shows this long before the editor comes back.
constexpr float RESULT_SECONDS = 2.5f;

const Color TAB{0.2f, 0.24f, 0.32f, 0.9f};
const Color CHOSEN{0.95f, 0.62f, 0.16f, 0.95f};
const Color ACTION{0.16f, 0.45f, 0.7f, 0.9f};
const Color BACKDROP{0.08f, 0.1f, 0.14f, 0.6f};
const Color HANDLE{0.2f, 0.9f, 1, 1};
const Color SELECTED{1, 0.85f, 0.1f, 1};
const Color PROFILE{0.95f, 0.35f, 0.6f, 1};
const Color PLACE{1, 0.25f, 0.2f, 1};

// Kept in the order of EditorTab: Act casts a label's index to the enum, and Layout compares the
// two to colour the open tab.
constexpr std::array<const char*, 9> TAB_NAMES = {"Track", "Rotation",  "Size",    "Extrude", "Color",
                                                  "Arc",   "Thickness", "Objects", "Mesh"};
// The colours a colour keyframe and the road's layers step through.
const std::array<Color, 8> SWATCHES = {
    Color(1, 1, 1, 1),           Color(0.86f, 0.87f, 0.9f, 1), Color(0.95f, 0.3f, 0.25f, 1),
    Color(0.98f, 0.7f, 0.2f, 1), Color(0.35f, 0.8f, 0.4f, 1),  Color(0.3f, 0.55f, 0.95f, 1),
    Color(0.6f, 0.4f, 0.85f, 1), Color(0.3f, 0.33f, 0.42f, 1)};
// The modes that the Mesh tab steps through, in stepping order. This order is separate from the
// enum's own, which MESH_MODE_NAMES follows.
constexpr std::array<MeshGenerationMode, 4> MESH_MODES = {
    MeshGenerationMode::Flat, MeshGenerationMode::HollowTube, MeshGenerationMode::Extrude,
    MeshGenerationMode::Cylinder};
// Indexed by the numeric value of MeshGenerationMode, so it also names modes that cannot be
// reached by stepping.
constexpr std::array<const char*, 6> MESH_MODE_NAMES = {"Hollow tube", "Flat",     "Extrude",
                                                        "No mesh",     "Cylinder", "Mesh"};

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A null parent makes a root object. The position is the offset of the widget's centre from its
// anchor, with y pointing up: the top bar, 280 tall and anchored at the upper edge, sits at -140.
GameObject& Widget(engine::World& world, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& object = world.CreateGameObject("EditorWidget", parent ? &parent->transform() : nullptr);
    auto& rect = object.AddComponent<engine::UIRect>();
    rect.anchor = anchor;
    rect.position = position;
    rect.size = size;
    return object;
}

engine::Text& Label(engine::World& world, GameObject& parent, Vector2 size, engine::TextAlignment alignment) {
    auto& text = Widget(world, &parent, {0.5f, 0.5f}, {0, 0}, size).AddComponent<engine::Text>();
    text.fontSize = TEXT;
    text.alignment = alignment;
    return text;
}

// Matches on the summed difference of red, green and blue, ignoring alpha, so small rounding in a
// stored colour still finds its swatch. A colour outside the list gives -1; rows print the index
// plus one, so it reads 0 there.
int ColourIndex(const Color& colour) {
    for (size_t i = 0; i < SWATCHES.size(); ++i)
        if (std::fabs(SWATCHES[i].r - colour.r) + std::fabs(SWATCHES[i].g - colour.g) +
                std::fabs(SWATCHES[i].b - colour.b) <
            0.02f)
            return static_cast<int>(i);
    return -1;
}

// A colour outside the list goes to the first swatch in either direction. The second modulo brings
// a negative remainder back into range: one step down from index 0 gives (-1 % 8 + 8) % 8 = 7.
Color NextColour(const Color& colour, int direction) {
    int n = static_cast<int>(SWATCHES.size());
    int i = ColourIndex(colour);
    return SWATCHES[static_cast<size_t>(((i < 0 ? 0 : i + direction) % n + n) % n)];
}

// How near the ray passes to the point.
float Gap(const Ray& ray, Vector3 point) {
    // The dot product is a distance along the ray only for a unit direction. With origin 0,
    // direction (0, 0, 2) and point (3, 0, 5), along is 5, the nearest point is (0, 0, 5) and the
    // gap is 3.
    Vector3 direction = ray.direction.Normalized();
    float along = Vector3::Dot(point - ray.origin, direction);
    return (ray.origin + direction * along - point).Magnitude();
}

}  // namespace

// The interface, made once per document world: buttons send their label to pending_.
struct EditorSession::Widgets {
    // A click sends whatever action holds at that moment, so Layout can give a button another job
    // by rewriting the string. The text is only what is displayed, and the two are kept equal.
    struct Button {
        GameObject* object = nullptr;
        engine::Button* button = nullptr;
        engine::Panel* panel = nullptr;
        engine::Text* text = nullptr;
        std::string action;
    };
    // The name is the key that Step compares, while the label is for reading. An empty name marks
    // a read-only row, whose step buttons stay hidden.
    struct Row {
        GameObject* object = nullptr;
        engine::Text* label = nullptr;
        engine::Text* value = nullptr;
        Button minus, plus;
        std::string name;
    };
    std::vector<Button> tabs, actions, context, palette;
    std::vector<Row> rows;
    engine::Text* status = nullptr;
    engine::Text* error = nullptr;
    engine::UIRect* top = nullptr;
    engine::UIRect* bottom = nullptr;          // as tall as the rows it shows
    std::vector<engine::LineRenderer*> lines;  // the overlay's pool
    size_t linesUsed = 0;
};

struct EditorSession::Drag {
    // Orbit and Pan move the camera only. Each other kind opens a document change at the press,
    // which PointerUp or TwoFingers must close.
    enum class Kind { Orbit, Pan, Handle, Object, Keyframe, SectionPoint } kind = Kind::Orbit;
    Vector2 start, last;
    bool moved = false;
    Vector3 anchor;   // a dragged point's world position at the press
    float value = 0;  // a dragged keyframe's value at the press
    int point = 0;    // a dragged cross-section point
};

EditorSession::EditorSession(LevelDocument document, int levelNumber, EditorHost host)
    : document_(std::move(document)), level_(levelNumber), host_(std::move(host)) {
    // The camera first looks at a point 30% along the road, but at most 20 units in: a road of 40
    // gives 12, a road of 100 gives 20.
    float start = std::min(20.0f, document_.curve().CurveLength() * 0.3f);
    target_ = document_.curve().GetPositionAtDistanceAlongCurve(start);
}

EditorSession::~EditorSession() = default;

// Ask again after each Frame rather than keeping the reference: starting or ending a play-test
// switches worlds, and the play-test's world is destroyed when it ends.
engine::World& EditorSession::View() {
    return play_ ? *play_ : document_.world();
}

// Returns the error text, or nothing on success. The text is parsed into a local document first,
// so a level that fails to load leaves the current one, its interface and its selection in place;
// only status_ changes.
std::optional<std::string> EditorSession::Open(const std::string& text, const std::string& file) {
    try {
        LevelDocument opened = LevelDocument::FromText(text, file);
        // The interface lives in the old level's world.
        widgets_.reset();
        // The camera is a component in that world too. ScreenPoint tests this pointer for null
        // before it projects anything.
        camera_ = nullptr;
        document_ = std::move(opened);
    } catch (const std::exception& e) {
        status_ = e.what();
        return status_;
    }
    // The selections are indices and places in the level just replaced, so none may survive. The
    // -1 below makes ScreenPoint and ButtonCentre answer nothing until Attach has built the new
    // interface.
    place_.reset();
    handle_.reset();
    keyframe_.reset();
    object_.reset();
    attached_ = -1;
    status_ = "opened " + file;
    return std::nullopt;
}

// --- The interface

void EditorSession::Attach() {
    // Cheap enough for every frame: it returns at once while the interface matches the document's
    // generation. Widgets holds plain pointers to objects the world owns, so replacing it destroys
    // no game object.
    if (attached_ == document_.generation() && widgets_) return;
    attached_ = document_.generation();
    engine::World& world = document_.world();
    widgets_ = std::make_unique<Widgets>();
    Widgets& w = *widgets_;

    GameObject& eye = world.CreateGameObject("EditorCamera");
    eye.tag = "MainCamera";
    camera_ = &eye.AddComponent<engine::Camera>();
    camera_->backgroundColor = Color(0.55f, 0.75f, 0.88f, 1);
    // The eye can back off to 600 units from its target, so the far plane has to lie well beyond
    // that.
    camera_->farClipPlane = 2000;

    auto button = [&](GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                      const std::string& label, Color colour) {
        Widgets::Button b;
        b.object = &Widget(world, parent, anchor, position, size);
        b.panel = &b.object->AddComponent<engine::Panel>();
        b.panel->color = colour;
        b.button = &b.object->AddComponent<engine::Button>();
        b.text = &Label(world, *b.object, size, engine::TextAlignment::Center);
        b.text->text = label;
        b.action = label;
        // The handler captures the widget's object and not the local struct, which is copied into
        // a list and may move as the vector grows. At the click it looks for the entry with that
        // object. Capturing w by reference works because Widgets sits on the heap and keeps its
        // address until the next Attach.
        b.button->onClick.Subscribe([this, &w, index = b.object] {
            for (auto* list : {&w.tabs, &w.actions, &w.context, &w.palette})
                for (auto& each : *list)
                    if (each.object == index) pending_.push_back(each.action);
            // Step buttons are in none of the four lists; their action is built from the row's
            // present name. The plus beside "Ring points" queues "+rings", which Act takes apart
            // again.
            for (auto& row : w.rows) {
                if (row.minus.object == index) pending_.push_back("-" + row.name);
                if (row.plus.object == index) pending_.push_back("+" + row.name);
            }
        });
        return b;
    };

    GameObject& top = Widget(world, nullptr, {0.5f, 1}, {0, -140}, {W, 280});
    top.AddComponent<engine::Panel>().color = BACKDROP;
    w.top = top.GetComponent<engine::UIRect>();
    float tabWidth = W / static_cast<float>(TAB_NAMES.size());
    for (size_t i = 0; i < TAB_NAMES.size(); ++i) {
        w.tabs.push_back(button(&top, {0, 1}, {tabWidth * (static_cast<float>(i) + 0.5f), -50},
                                {tabWidth - 6, 88}, TAB_NAMES[i], TAB));
        w.tabs.back().text->fontSize = 24;  // "Thickness" fits its plate
    }
    std::vector<std::string> actions = {"Undo", "Redo", "Play", "Bot off", "Top view", "Save"};
    // Act calls these two host functions without testing them, so a host that lacks one must not
    // get its button.
    if (host_.download) actions.push_back("Download");
    if (host_.upload) actions.push_back("Upload");
    float actionWidth = W / static_cast<float>(actions.size());
    for (size_t i = 0; i < actions.size(); ++i)
        w.actions.push_back(button(&top, {0, 1}, {actionWidth * (static_cast<float>(i) + 0.5f), -145},
                                   {actionWidth - 6, 88}, actions[i], ACTION));
    w.status = &Label(world, Widget(world, &top, {0.5f, 0}, {0, 40}, {W - 40, 60}), {W - 40, 60},
                      engine::TextAlignment::Left);

    GameObject& bottom = Widget(world, nullptr, {0.5f, 0}, {0, 330}, {W, 660});
    bottom.AddComponent<engine::Panel>().color = BACKDROP;
    w.bottom = bottom.GetComponent<engine::UIRect>();
    for (int i = 0; i < ROWS; ++i) {
        Widgets::Row row;
        float y = -45 - 72 * static_cast<float>(i);
        row.object = &Widget(world, &bottom, {0.5f, 1}, {0, y}, {W, 70});
        row.label = &Label(world, Widget(world, row.object, {0, 0.5f}, {260, 0}, {480, 66}), {480, 66},
                           engine::TextAlignment::Left);
        row.value = &Label(world, Widget(world, row.object, {0, 0.5f}, {660, 0}, {260, 66}), {260, 66},
                           engine::TextAlignment::Center);
        // Offsets run from the row's right edge: minus covers -245 to -135 and plus -120 to -10,
        // which leaves 15 units between them.
        row.minus = button(row.object, {1, 0.5f}, {-190, 0}, {110, 64}, "-", TAB);
        row.plus = button(row.object, {1, 0.5f}, {-65, 0}, {110, 64}, "+", TAB);
        w.rows.push_back(row);
    }
    w.error = &Label(world, Widget(world, &bottom, {0.5f, 0}, {0, 130}, {W - 40, 56}), {W - 40, 56},
                     engine::TextAlignment::Left);
    w.error->color = Color(1, 0.45f, 0.4f, 1);
    // Made without labels: Layout fills in text and action for the open tab, and hides the buttons
    // it leaves empty.
    for (int i = 0; i < CONTEXT_BUTTONS; ++i)
        w.context.push_back(button(&bottom, {0, 0},
                                   {W / CONTEXT_BUTTONS * (static_cast<float>(i) + 0.5f), 55},
                                   {W / CONTEXT_BUTTONS - 8, 90}, "", ACTION));
    for (auto& b : w.context) b.text->fontSize = 30;  // "Auto tangents on" fits its plate
    const auto& items = ObjectPalette();
    // Fills a grid of three columns row by row. Item 4 lands in column 1 of row 1, at x = W / 2
    // and y = -117. Layout works out the panel's height from the same three columns.
    for (size_t i = 0; i < items.size(); ++i) {
        float x = W / 3 * (static_cast<float>(i % 3) + 0.5f);
        float y = -45 - 72 * static_cast<float>(i / 3);
        w.palette.push_back(button(&bottom, {0, 1}, {x, y}, {W / 3 - 8, 66}, items[i].label, TAB));
    }
}

// Names the tabs without keyframes, so a new tab counts as a profile unless it is added here, and
// then needs its own case in Mode.
bool EditorSession::IsProfile() const {
    return tab_ != EditorTab::Track && tab_ != EditorTab::Objects && tab_ != EditorTab::Mesh;
}

Curve3DEditMode EditorSession::Mode() const {
    switch (tab_) {
        case EditorTab::Rotation:
            return Curve3DEditMode::Rotation;
        case EditorTab::Size:
            return Curve3DEditMode::Size;
        case EditorTab::Extrude:
            return Curve3DEditMode::Extrude;
        case EditorTab::Color:
            return Curve3DEditMode::Color;
        case EditorTab::Arc:
            return Curve3DEditMode::Arc;
        case EditorTab::Thickness:
            return Curve3DEditMode::Thickness;
        default:
            return Curve3DEditMode::PositionCurve;
    }
}

// Writes the state of document and selection into the fixed set of widgets. It runs after the
// frame's edits, so the labels show the result, and the names and actions set here are what the
// next clicks send.
void EditorSession::Layout() {
    Widgets& w = *widgets_;
    for (size_t i = 0; i < w.tabs.size(); ++i)
        w.tabs[i].panel->color = static_cast<size_t>(tab_) == i ? CHOSEN : TAB;
    for (auto& b : w.actions) {
        if (b.action == "Undo") b.object->SetActive(document_.CanUndo());
        if (b.action == "Redo") b.object->SetActive(document_.CanRedo());
        // The text and the action change together, and the test accepts both spellings; otherwise
        // the button would no longer be recognised after its first change. This label tells the
        // present state, whereas the view button below names the view that a press leads to.
        if (b.action.starts_with("Bot")) b.text->text = b.action = autopilot_ ? "Bot on" : "Bot off";
        if (b.action == "Top view" || b.action == "Orbit")
            b.text->text = b.action = top_ ? "Orbit" : "Top view";
    }
    w.status->text = status_;
    w.error->text = fieldError_;

    struct RowText {
        std::string name, label, value;
        bool steps = true;
    };
    std::vector<RowText> rows;
    std::vector<std::string> context;
    Marrowby::Quillon::Curve3D& curve = document_.curve();
    auto& path = *curve.positionCurve;
    bool showPalette = false;
    switch (tab_) {
        case EditorTab::Track:
            rows.push_back({"", "Point groups", std::to_string(document_.GroupCount()), false});
            rows.push_back({"", "Road length", Number(curve.CurveLength()), false});
            if (place_) rows.push_back({"", "Picked distance", Number(place_->distance), false});
            rows.push_back({"split", "Insertion",
                            curve.splitInsertionBehaviour ==
                                    Marrowby::Quillon::SplitInsertionNeighborModification::RetainCurveShape
                                ? "keep shape"
                                : "free"});
            // An empty string hides its slot, so a command appears only once there is something
            // for it to act on. The tangent and loop labels show the present setting, and pressing
            // one switches it.
            context = {place_ ? "Insert point" : "", handle_ ? "Delete point" : "",
                       path.automaticTangents ? "Auto tangents on" : "Auto tangents off",
                       path.isClosedLoop ? "Closed loop" : "Open road"};
            break;
        case EditorTab::Objects:
            if (object_) {
                rows.push_back({"", "Object", document_.TemplateOf(*object_), false});
                for (const FieldRow& field : document_.Fields(*object_)) {
                    // Floats get two decimals and other values appear as their JSON text. Only
                    // numbers and booleans can be stepped; the rest are shown without buttons.
                    std::string value =
                        field.value.is_number_float() ? Number(field.value.get<float>()) : field.value.dump();
                    bool steps = field.value.is_number() || field.value.is_boolean();
                    rows.push_back({field.component + "." + field.name, field.name, value, steps});
                    if (rows.size() == ROWS) break;
                }
                context = {"Palette", "Delete object", "", ""};
            } else {
                showPalette = true;
                // The hint uses a button slot just for its text. No branch in Act names it, so
                // pressing it changes nothing.
                context = {armed_ ? "Tap the road: " + *armed_ : "", "", "", ""};
            }
            break;
        case EditorTab::Mesh: {
            MeshSettings mesh = document_.GetMeshSettings();
            rows.push_back({"mode", "Mode", MESH_MODE_NAMES[static_cast<size_t>(mesh.type)]});
            rows.push_back({"rings", "Ring points", std::to_string(mesh.ringPointCount)});
            rows.push_back({"flats", "Flat points", std::to_string(mesh.flatPointCount)});
            rows.push_back({"density", "Density", Number(mesh.vertexDensity)});
            rows.push_back({"main", "Road colour", std::to_string(ColourIndex(mesh.mainColour) + 1)});
            rows.push_back({"back", "Underside colour", std::to_string(ColourIndex(mesh.backColour) + 1)});
            rows.push_back({"edge", "Edge colour", std::to_string(ColourIndex(mesh.edgeColour) + 1)});
            break;
        }
        default: {
            Curve3DEditMode mode = Mode();
            int count = document_.KeyframeCount(mode);
            // An undo or a deletion can leave this index past the end. It is dropped before the
            // rows below, and later DrawOverlay, read the keyframe.
            if (keyframe_ && *keyframe_ >= count) keyframe_.reset();
            rows.push_back({"", "Keyframes", std::to_string(count), false});
            if (keyframe_) {
                rows.push_back(
                    {"distance", "Distance", Number(document_.KeyframeDistance(mode, *keyframe_))});
                if (mode == Curve3DEditMode::Color)
                    rows.push_back({"value", "Colour",
                                    std::to_string(ColourIndex(document_.KeyframeColour(*keyframe_)) + 1)});
                else if (mode == Curve3DEditMode::Extrude)
                    rows.push_back({"width", "Cross-section width", ""});
                else
                    rows.push_back({"value", "Value", Number(document_.KeyframeValue(mode, *keyframe_))});
                rows.push_back({"interpolation", "Interpolation",
                                document_.KeyframeInterpolation(mode, *keyframe_) ==
                                        Marrowby::Quillon::KeyframeInterpolationMode::Flat
                                    ? "flat"
                                    : "linear"});
            }
            context = {place_ ? "Add keyframe" : "", keyframe_ ? "Delete keyframe" : "", "", ""};
            break;
        }
    }
    for (int i = 0; i < ROWS; ++i) {
        Widgets::Row& row = w.rows[static_cast<size_t>(i)];
        bool shown = !showPalette && static_cast<size_t>(i) < rows.size();
        row.object->SetActive(shown);
        if (!shown) continue;
        const RowText& text = rows[static_cast<size_t>(i)];
        row.name = text.name;
        // fieldErrorRow_ is empty when there is no error, and read-only rows have empty names, so
        // without the second test those rows would be marked.
        row.label->text = text.label + (fieldErrorRow_ == text.name && !text.name.empty() ? " (!)" : "");
        row.value->text = text.value;
        row.minus.object->SetActive(text.steps && !text.name.empty());
        row.plus.object->SetActive(text.steps && !text.name.empty());
    }
    // Adding 2 before dividing rounds up to whole palette rows: 7 items give 9 / 3 = 3.
    size_t shownRows = showPalette ? (w.palette.size() + 2) / 3 : std::min<size_t>(rows.size(), ROWS);
    // The frame reaches the screen's own edges on a taller screen: the panels stand against them.
    w.top->position.y = -w.top->size.y / 2;
    // The 190 units below the rows hold the context buttons, up to 100, and the error line, up to
    // 158. Three rows make the panel 190 + 216 = 406 tall.
    w.bottom->size.y = 190 + 72 * static_cast<float>(shownRows);
    w.bottom->position.y = w.bottom->size.y / 2;
    for (int i = 0; i < CONTEXT_BUTTONS; ++i) {
        Widgets::Button& b = w.context[static_cast<size_t>(i)];
        std::string label = static_cast<size_t>(i) < context.size() ? context[static_cast<size_t>(i)] : "";
        b.object->SetActive(!label.empty());
        b.text->text = b.action = label;
    }
    for (auto& b : w.palette) {
        b.object->SetActive(showPalette);
        b.panel->color = armed_ && *armed_ == b.action ? CHOSEN : TAB;
    }
}

// --- Actions

void EditorSession::Try(const std::function<void()>& edit) {
    // Turns a failed edit into a status message so that the editor goes on. What follows the
    // throwing call inside the edit is skipped: "saved" appears only after a save that returned,
    // and a selection is replaced only by a successful insert.
    try {
        edit();
    } catch (const std::exception& e) {
        status_ = e.what();
    }
}

// Reads one queued action by its text: tabs, then signed row steps, then commands, and palette
// labels last, so a palette label must not equal any earlier text. The tests on place_, handle_,
// keyframe_ and object_ guard the dereferences, since an action earlier in the same queue may have
// cleared the selection.
void EditorSession::Act(const std::string& action) {
    for (size_t i = 0; i < TAB_NAMES.size(); ++i) {
        if (action != TAB_NAMES[i]) continue;
        tab_ = static_cast<EditorTab>(i);
        // The index belongs to the profile of the tab being left and would point at an unrelated
        // keyframe in the next one.
        keyframe_.reset();
        fieldError_.clear();
        return;
    }
    if (!action.empty() && (action[0] == '-' || action[0] == '+') && action.size() > 1) {
        Step(action.substr(1), action[0] == '+' ? 1 : -1);
        return;
    }
    Marrowby::Quillon::Curve3D& curve = document_.curve();
    if (action == "Undo") {
        document_.Undo();
    } else if (action == "Redo") {
        document_.Redo();
    } else if (action == "Play") {
        StartPlay();
    } else if (action.starts_with("Bot")) {
        autopilot_ = !autopilot_;
    } else if (action == "Top view" || action == "Orbit") {
        top_ = !top_;
    } else if (action == "Save") {
        Try([&] {
            host_.save(document_);
            status_ = "saved " + document_.file();
        });
    } else if (action == "Download") {
        Try([&] { host_.download(document_); });
    } else if (action == "Upload") {
        host_.upload();
    } else if (action == "Insert point" && place_) {
        Try([&] {
            // Selects the position handle of the new group. The picked place is cleared only after
            // the insert has worked, so a refused insert leaves it for another try.
            handle_ = HandleRef{document_.InsertGroup(*place_), PointGroupIndex::Position};
            place_.reset();
        });
    } else if (action == "Delete point" && handle_) {
        if (!document_.DeleteGroup(handle_->group)) status_ = "a road keeps two point groups";
        handle_.reset();
    } else if (action.starts_with("Auto tangents")) {
        document_.SetAutomaticTangents(!curve.positionCurve->automaticTangents);
    } else if (action == "Closed loop" || action == "Open road") {
        document_.SetClosedLoop(!curve.positionCurve->isClosedLoop);
    } else if (action == "Add keyframe" && place_) {
        Try([&] { keyframe_ = document_.InsertKeyframe(Mode(), place_->distance); });
    } else if (action == "Delete keyframe" && keyframe_) {
        if (!document_.DeleteKeyframe(Mode(), *keyframe_)) status_ = "the extrusion needs one cross-section";
        keyframe_.reset();
    } else if (action == "Palette") {
        object_.reset();
    } else if (action == "Delete object" && object_) {
        Try([&] { document_.DeleteObject(*object_); });
        object_.reset();
    } else {
        // Pressing the armed item again disarms it; pressing another one replaces it.
        for (const PaletteItem& item : ObjectPalette())
            if (item.label == action)
                armed_ = armed_ == action ? std::nullopt : std::optional<std::string>(action);
    }
}

// One step of a row's value, down or up.
void EditorSession::Step(const std::string& row, int direction) {
    // The open tab decides what a row name means. Object fields are handled first and return, then
    // the split setting, then the mesh settings; whatever is left applies to the chosen keyframe,
    // so "value" can serve several tabs.
    auto d = static_cast<float>(direction);
    Marrowby::Quillon::Curve3D& curve = document_.curve();
    if (tab_ == EditorTab::Objects && object_) {
        for (const FieldRow& field : document_.Fields(*object_)) {
            // The component is part of the key because two components of one object may have
            // fields of the same name.
            if (field.component + "." + field.name != row) continue;
            LevelDocument::Json value;
            if (field.value.is_boolean())
                value = !field.value.get<bool>();
            else if (field.value.is_number_integer())
                value = field.value.get<int>() + direction;
            else
                value = field.value.get<float>() + (field.name == "distanceAlongCurve" ? 1.0f : 0.1f) * d;
            // SetField returns a message when it refuses the value. The row's key is kept with it,
            // so that Layout can mark the row, and both are cleared by the next accepted step.
            auto error = document_.SetField(*object_, field.component, field.name, value);
            fieldError_ = error.value_or("");
            fieldErrorRow_ = error ? row : "";
        }
        return;
    }
    if (row == "split") {
        using Split = Marrowby::Quillon::SplitInsertionNeighborModification;
        curve.splitInsertionBehaviour = curve.splitInsertionBehaviour == Split::RetainCurveShape
                                            ? Split::DoNotModifyNeighbors
                                            : Split::RetainCurveShape;
        return;
    }
    if (tab_ == EditorTab::Mesh) {
        // The step is made on a copy that is handed back whole. A refusal arrives as an exception
        // and goes to the error line, and the changed copy is dropped.
        MeshSettings mesh = document_.GetMeshSettings();
        if (row == "mode") {
            // A mode outside the list is found at position 4, one past the end. A step up then
            // gives 5 % 4 = 1, HollowTube, and a step down gives 3, Cylinder.
            auto at = std::find(MESH_MODES.begin(), MESH_MODES.end(), mesh.type) - MESH_MODES.begin();
            int n = static_cast<int>(MESH_MODES.size());
            mesh.type = MESH_MODES[static_cast<size_t>(((static_cast<int>(at) + direction) % n + n) % n)];
        }
        if (row == "rings") mesh.ringPointCount += direction;
        if (row == "flats") mesh.flatPointCount += direction;
        if (row == "density") mesh.vertexDensity += d;
        if (row == "main") mesh.mainColour = NextColour(mesh.mainColour, direction);
        if (row == "back") mesh.backColour = NextColour(mesh.backColour, direction);
        // One row drives both colours: the end colour takes the new edge colour, even if the two
        // differed before.
        if (row == "edge") mesh.edgeColour = mesh.endColour = NextColour(mesh.edgeColour, direction);
        try {
            document_.SetMeshSettings(mesh);
            fieldError_.clear();
        } catch (const std::exception& e) {
            fieldError_ = e.what();
        }
        return;
    }
    if (!IsProfile() || !keyframe_) return;
    Curve3DEditMode mode = Mode();
    if (row == "distance") {
        // MoveKeyframe returns the index to go on with, and storing it keeps the selection on the
        // moved keyframe.
        keyframe_ =
            document_.MoveKeyframe(mode, *keyframe_, document_.KeyframeDistance(mode, *keyframe_) + d);
    } else if (row == "interpolation") {
        using Interpolation = Marrowby::Quillon::KeyframeInterpolationMode;
        document_.SetKeyframeInterpolation(
            mode, *keyframe_,
            document_.KeyframeInterpolation(mode, *keyframe_) == Interpolation::Flat ? Interpolation::Linear
                                                                                     : Interpolation::Flat);
    } else if (row == "value" && mode == Curve3DEditMode::Color) {
        document_.SetKeyframeColour(*keyframe_, NextColour(document_.KeyframeColour(*keyframe_), direction));
    } else if (row == "value") {
        // A step of about a twentieth of the profile's usual range.
        float step = mode == Curve3DEditMode::Rotation    ? 5
                     : mode == Curve3DEditMode::Arc       ? 15
                     : mode == Curve3DEditMode::Thickness ? 0.05f
                                                          : 0.5f;
        document_.SetKeyframeValue(mode, *keyframe_, document_.KeyframeValue(mode, *keyframe_) + step * d);
    } else if (row == "width") {
        std::vector<Vector3> points = document_.CrossSection(*keyframe_);
        // The two factors are inverses, so a step up and a step down cancel out apart from
        // rounding: a width of 2 goes to 2.2 and back to 2.
        float scale = direction > 0 ? 1.1f : 1 / 1.1f;
        // The bracket joins the moves of the separate points into one change. Only x is scaled, so
        // the section's height stays as it is.
        document_.BeginChange();
        for (size_t g = 0; g < points.size(); ++g)
            document_.MoveCrossSectionPoint(*keyframe_, {static_cast<int>(g), PointGroupIndex::Position},
                                            Vector3(points[g].x * scale, points[g].y, points[g].z));
        document_.EndChange();
    }
}

// --- Frames

void EditorSession::Frame(EditorInput input, int width, int height, double seconds) {
    // Stored before anything else, because the camera queries, the panning scale and ButtonCentre
    // all work from the size of the latest frame.
    width_ = width;
    height_ = height;
    if (play_) {
        PlayFrame(input, seconds);
        return;
    }
    Attach();
    // The finger that ended a play-test is not an edit.
    if (waitForRelease_ && !input.pointers.empty())
        input = {};
    else
        waitForRelease_ = false;
    engine::World& world = document_.world();
    world.input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
    bool held = !input.pointers.empty();
    // With no finger down the last position is kept, so a release is seen where the finger left
    // the screen.
    world.input().SetPointer(held, held ? input.pointers[0].position : world.input().pointerPosition);
    // The buttons take the pointer first; what they ask for runs after their pass.
    world.ui().Update(world);
    bool onButton = world.ui().PointerOverButton();
    // The queue is emptied before the first action runs, so no action runs twice and anything
    // queued meanwhile waits for the next frame.
    for (const std::string& action : std::exchange(pending_, {})) Act(action);
    // One of the actions may have started a play-test; the rest of this frame would still edit the
    // document behind it.
    if (play_) return;
    // An action may also have moved the document to a new generation. The camera and widgets must
    // exist in its world before the calls below use them.
    Attach();
    // A drag that began on the level goes on when the finger slides across a button; only a new
    // press there is held back.
    if (!onButton || drag_) EditFrame(input);
    last_ = input.pointers;
    document_.CollectMesh();
    PlaceCamera();
    // Has to run before DrawOverlay, because it drops a keyframe index that is out of range and
    // the overlay then reads the keyframe without a check.
    Layout();
    DrawOverlay();
}

void EditorSession::EditFrame(const EditorInput& input) {
    // Each unit of zoom multiplies the distance by 0.9: from 100, two units in give 81, and one
    // unit out gives about 111.
    if (input.zoom != 0) distance_ = std::clamp(distance_ * std::pow(0.9f, input.zoom), 4.0f, 600.0f);
    // While a handle is being dragged, a second finger does not start a pinch; PointerMove takes
    // it as the sign to lift the point.
    if (input.pointers.size() >= 2 && !(drag_ && drag_->kind == Drag::Kind::Handle)) {
        TwoFingers(input);
        return;
    }
    if (input.pointers.empty()) {
        // The pointer list is already empty at a release, so the position comes from the frame
        // before. After a pinch there is no drag, and the release does nothing.
        if (drag_ && !last_.empty()) PointerUp(last_[0].position);
        return;
    }
    Vector2 at = input.pointers[0].position;
    // A finger that stays down after a pinch also comes here without a drag and begins a fresh
    // press.
    if (!drag_)
        PointerDown(at, input);
    else
        PointerMove(at, input);
}

// Settles at the press what the whole gesture will do. If nothing is hit, the kind stays Orbit,
// and a release without movement becomes a tap.
void EditorSession::PointerDown(Vector2 at, const EditorInput& input) {
    drag_ = std::make_unique<Drag>();
    drag_->start = drag_->last = at;
    drag_->kind = input.pan ? Drag::Kind::Pan : Drag::Kind::Orbit;
    if (input.pan) return;
    Ray ray = RayAt(at);
    // What the finger lands on, in a band that widens with the distance from the eye.
    float radius = distance_ * 0.03f;
    if (tab_ == EditorTab::Track) {
        if (auto handle = document_.PickHandle(ray, radius)) {
            handle_ = handle;
            drag_->kind = Drag::Kind::Handle;
            drag_->anchor = document_.HandlePosition(*handle);
            document_.BeginChange();
        }
    } else if (tab_ == EditorTab::Objects && !armed_) {
        // Objects get a wider band than handles: seen from 100 units away, 4.5 instead of 3. While
        // a palette item is armed this branch is passed over, so that the press can end as the tap
        // that drops the item.
        if (auto object = document_.PickObject(ray, radius * 1.5f)) {
            object_ = object;
            fieldError_.clear();
            drag_->kind = Drag::Kind::Object;
            document_.BeginChange();
        }
    } else if (IsProfile()) {
        Curve3DEditMode mode = Mode();
        // The chosen cross-section's points lie over the road, so they come before the keyframes.
        if (mode == Curve3DEditMode::Extrude && keyframe_) {
            std::vector<Vector3> section = document_.CrossSectionInWorld(*keyframe_);
            auto nearest = std::min_element(section.begin(), section.end(),
                                            [&](Vector3 a, Vector3 b) { return Gap(ray, a) < Gap(ray, b); });
            // An empty section gives end(), which must be ruled out before the iterator is read.
            if (nearest != section.end() && Gap(ray, *nearest) <= radius) {
                drag_->kind = Drag::Kind::SectionPoint;
                drag_->point = static_cast<int>(nearest - section.begin());
                document_.BeginChange();
                return;
            }
        }
        // Takes the first keyframe within reach, in index order, and not the nearest one.
        for (int k = 0; k < document_.KeyframeCount(mode); ++k) {
            Vector3 marker =
                document_.curve().GetPositionAtDistanceAlongCurve(document_.KeyframeDistance(mode, k));
            if (Gap(ray, marker) > radius) continue;
            keyframe_ = k;
            drag_->kind = Drag::Kind::Keyframe;
            // Colours and cross-sections have no single number to drag, so their value stays 0 and
            // PointerMove only slides them along the road.
            if (mode != Curve3DEditMode::Color && mode != Curve3DEditMode::Extrude)
                drag_->value = document_.KeyframeValue(mode, k);
            document_.BeginChange();
            break;
        }
    }
}

void EditorSession::PointerMove(Vector2 at, const EditorInput& input) {
    Drag& drag = *drag_;
    Vector2 delta = at - drag.last;
    drag.last = at;
    // Once set, moved stays set, so coming back to the start does not turn a drag into a tap.
    // Since last has already advanced, the pixels spent inside the slop do not turn or pan the
    // view in one jump.
    if ((at - drag.start).Magnitude() > TAP_SLOP) drag.moved = true;
    if (!drag.moved) return;
    // Two fingers on a dragged point, or the modifier, lift it.
    bool vertical = input.vertical || input.pointers.size() >= 2;
    switch (drag.kind) {
        case Drag::Kind::Orbit:
            yaw_ += delta.x * 0.3f;
            // Turns 0.3 degrees per pixel, so 100 pixels make 30 degrees. The limits keep the eye
            // above its target and short of looking straight down.
            pitch_ = std::clamp(pitch_ - delta.y * 0.3f, 5.0f, 89.0f);
            break;
        case Drag::Kind::Pan: {
            // World units per pixel, growing with the distance so that a drag feels alike at every
            // zoom. At distance 100 on a screen 1200 pixels high it is 0.1. The max avoids a
            // division by zero.
            float scale = distance_ / static_cast<float>(std::max(height_, 1)) * 1.2f;
            Vector3 right = camera_->transform().right();
            Vector3 ahead = Vector3::Cross(right, Vector3::up()) * -1.0f;
            target_ = target_ - right * (delta.x * scale) - ahead * (delta.y * scale);
            break;
        }
        case Drag::Kind::Handle:
            document_.MoveHandle(*handle_, document_.DragTarget(RayAt(at), drag.anchor, vertical));
            // The anchor follows the handle to where the document really put it, so the next move
            // starts from there and not from the place asked for.
            drag.anchor = document_.HandlePosition(*handle_);
            break;
        case Drag::Kind::Object:
            // Off the road there is no pick, and the object stays at its last place until the
            // finger returns.
            if (auto pick = document_.PickRoad(RayAt(at)))
                document_.MoveObject(*object_, pick->distance, pick->offset);
            break;
        case Drag::Kind::SectionPoint:
            document_.DragCrossSectionPoint(*keyframe_, drag.point, RayAt(at));
            break;
        case Drag::Kind::Keyframe: {
            Curve3DEditMode mode = Mode();
            if (vertical && mode != Curve3DEditMode::Color && mode != Curve3DEditMode::Extrude) {
                // The sum is kept in the drag and starts from the value at the press. A move of 50
                // pixels changes it by 1, or by 10 for Rotation and Arc.
                drag.value += delta.y * 0.02f *
                              (mode == Curve3DEditMode::Rotation || mode == Curve3DEditMode::Arc ? 10 : 1);
                document_.SetKeyframeValue(mode, *keyframe_, drag.value);
            } else if (auto pick = document_.PickRoad(RayAt(at))) {
                keyframe_ = document_.MoveKeyframe(mode, *keyframe_, pick->distance);
            }
            break;
        }
    }
}

// A press that picked something never counts as a tap, even if it did not move, but its change
// still has to be closed. The drag is dropped before Tap runs, so the tap starts with no gesture
// open.
void EditorSession::PointerUp(Vector2 at) {
    bool tap = !drag_->moved;
    bool editing = drag_->kind != Drag::Kind::Orbit && drag_->kind != Drag::Kind::Pan;
    if (editing) document_.EndChange();
    drag_.reset();
    if (tap && !editing) Tap(at);
}

void EditorSession::Tap(Vector2 at) {
    auto pick = document_.PickRoad(RayAt(at));
    // A tap far off the road picks nothing.
    if (!pick ||
        std::fabs(pick->offset) > document_.curve().GetSizeAtDistanceAlongCurve(pick->distance) + 2) {
        // The armed palette item and the chosen keyframe are kept, so after a miss the next tap
        // can still drop the item.
        place_.reset();
        handle_.reset();
        object_.reset();
        return;
    }
    // Set in every tab: the overlay marks the place on the road, and the insert and add buttons
    // appear because of it.
    place_ = pick;
    if (tab_ == EditorTab::Objects && armed_) {
        // One palette item may create several objects; the first becomes the selection. Arming
        // lasts for a single drop.
        std::vector<int> made = document_.Drop(PaletteItemNamed(*armed_), pick->distance, pick->offset);
        if (!made.empty()) object_ = made.front();
        armed_.reset();
    } else if (IsProfile()) {
        Try([&] { keyframe_ = document_.InsertKeyframe(Mode(), pick->distance); });
    } else if (tab_ == EditorTab::Objects) {
        object_.reset();
    }
}

void EditorSession::TwoFingers(const EditorInput& input) {
    // The second finger ends the drag without passing through PointerUp, so an open change has to
    // be closed here.
    if (drag_ && drag_->kind != Drag::Kind::Orbit && drag_->kind != Drag::Kind::Pan) document_.EndChange();
    drag_.reset();
    // In the first frame of a pinch there is no earlier pair of fingers to compare with.
    if (last_.size() < 2) return;
    Vector2 a = input.pointers[0].position, b = input.pointers[1].position;
    Vector2 a0 = last_[0].position, b0 = last_[1].position;
    float before = (b0 - a0).Magnitude(), now = (b - a).Magnitude();
    // Spreading the fingers from 100 to 200 pixels halves the distance. Gaps of a pixel or less
    // are skipped, which also keeps the divisor away from zero.
    if (before > 1 && now > 1) distance_ = std::clamp(distance_ * before / now, 4.0f, 600.0f);
    // The midpoint alone pans. Fingers that spread evenly from 0 and 100 to -50 and 150 keep their
    // midpoint at 50, so a plain pinch does not move the target.
    Vector2 shift = (a + b) * 0.5f - (a0 + b0) * 0.5f;
    float scale = distance_ / static_cast<float>(std::max(height_, 1)) * 1.2f;
    Vector3 right = camera_->transform().right();
    Vector3 ahead = Vector3::Cross(right, Vector3::up()) * -1.0f;
    target_ = target_ - right * (shift.x * scale) - ahead * (shift.y * scale);
}

// --- The camera

void EditorSession::PlaceCamera() {
    // The top view overrides pitch_ without writing to it, so leaving it brings back the earlier
    // tilt. The yaw applies in both views.
    float pitch = top_ ? 89.5f : pitch_;
    engine::Quaternion turn = engine::Quaternion::Euler(pitch, yaw_, 0);
    Vector3 eye = target_ - (turn * Vector3::forward()) * distance_;
    camera_->transform().SetPositionAndRotation(eye, turn);
}

// The view the renderer draws this screen with, its pixel size given to the camera, for `use`; the view's
// field of view (wider on a tall screen) is passed to the camera's queries, never written into it.
template <class F>
auto EditorSession::WithSceneCamera(F&& use) {
    GlRenderer::SceneView view = GlRenderer::SceneViewFor(width_, height_, camera_->fieldOfView);
    camera_->SetScreenSize(view.width, view.height);
    return use(view);
}

// Takes the point under the pixel at depth 1 and aims from the eye through it. The view's offset
// is subtracted because the camera counts pixels from the corner of its own view. During EditFrame
// the camera still stands where the previous frame put it, which is the picture the finger
// touched.
Ray EditorSession::RayAt(Vector2 at) {
    return WithSceneCamera([&](const GlRenderer::SceneView& view) {
        Vector3 near = camera_->ScreenToWorldPoint(
            Vector3(at.x - static_cast<float>(view.x), at.y - static_cast<float>(view.y), 1),
            view.fieldOfView);
        Vector3 origin = camera_->transform().position();
        return Ray{origin, (near - origin).Normalized()};
    });
}

// The reverse of RayAt, adding the view's offset back. It gives nothing while the camera belongs
// to an older document world, or when the point is not beyond the near plane, where a projection
// would have no meaning.
std::optional<Vector2> EditorSession::ScreenPoint(Vector3 world) {
    if (!camera_ || attached_ != document_.generation()) return std::nullopt;
    return WithSceneCamera([&](const GlRenderer::SceneView& view) -> std::optional<Vector2> {
        Vector3 at = camera_->WorldToScreenPoint(world, view.fieldOfView);
        if (at.z <= camera_->nearClipPlane) return std::nullopt;
        return Vector2(at.x + static_cast<float>(view.x), at.y + static_cast<float>(view.y));
    });
}

// Finds a visible button by its present action, so "Bot on" is found only while the bot is on. The
// step buttons of the rows are not searched.
std::optional<Vector2> EditorSession::ButtonCentre(const std::string& label) const {
    if (!widgets_ || attached_ != document_.generation()) return std::nullopt;
    Vector2 screen(static_cast<float>(width_), static_cast<float>(height_));
    for (auto* list : {&widgets_->tabs, &widgets_->actions, &widgets_->context, &widgets_->palette})
        for (const auto& b : *list) {
            if (b.action != label || !b.object->activeInHierarchy()) continue;
            engine::Rect r = engine::UISystem::ScreenRect(*b.object->GetComponent<engine::UIRect>(), screen);
            return Vector2(r.x + r.width / 2, r.y + r.height / 2);
        }
    return std::nullopt;
}

// --- What is drawn over the level

void EditorSession::DrawOverlay() {
    Widgets& w = *widgets_;
    engine::World& world = document_.world();
    w.linesUsed = 0;
    auto line = [&](std::vector<Vector3> points, Color colour, float width) {
        // The pool grows when it runs short and is never shrunk. A line taken from it may have
        // been hidden by an earlier frame, so it is switched on again; the loop at the end hides
        // those left over.
        if (w.linesUsed == w.lines.size())
            w.lines.push_back(&world.CreateGameObject("EditorLine").AddComponent<engine::LineRenderer>());
        engine::LineRenderer& l = *w.lines[w.linesUsed++];
        l.gameObject().SetActive(true);
        l.SetPositions(points);
        l.color = colour;
        l.widthMultiplier = width;
    };
    // Markers grow with the distance, 2 units at 100 and 0.2 at 10, so they keep about the same
    // size on the screen.
    float mark = distance_ * 0.02f;
    auto diamond = [&](Vector3 at, Color colour) {
        // Five points draw four sides, the last one repeating the first to close the shape.
        line({at + Vector3(mark, 0.05f, 0), at + Vector3(0, 0.05f, mark), at + Vector3(-mark, 0.05f, 0),
              at + Vector3(0, 0.05f, -mark), at + Vector3(mark, 0.05f, 0)},
             colour, mark * 0.6f);
    };
    Marrowby::Quillon::Curve3D& curve = document_.curve();
    float length = curve.CurveLength();
    if (place_) {
        auto point = curve.GetPointAtDistanceAlongCurve(place_->distance);
        // The cross product of the road's reference direction and its tangent points across the
        // road. The size is measured from the middle to one edge, so it is laid off to both sides.
        Vector3 right = Vector3::Cross(point.reference, point.tangent).Normalized();
        float half = curve.GetSizeAtDistanceAlongCurve(place_->distance);
        Vector3 lift = point.reference * 0.15f;
        line({point.position - right * half + lift, point.position + right * half + lift}, PLACE,
             mark * 0.5f);
    }
    if (tab_ == EditorTab::Track) {
        bool automatic = curve.positionCurve->automaticTangents;
        for (int g = 0; g < document_.GroupCount(); ++g) {
            Vector3 p = document_.HandlePosition({g, PointGroupIndex::Position});
            bool chosen = handle_ && handle_->group == g;
            diamond(p, chosen && handle_->which == PointGroupIndex::Position ? SELECTED : HANDLE);
            // Tangent handles are drawn only when the tangents are set by hand.
            if (automatic) continue;
            for (PointGroupIndex side : {PointGroupIndex::LeftTangent, PointGroupIndex::RightTangent}) {
                Vector3 h = document_.HandlePosition({g, side});
                line({p + Vector3(0, 0.05f, 0), h + Vector3(0, 0.05f, 0)}, HANDLE, mark * 0.25f);
                diamond(h, chosen && handle_->which == side ? SELECTED : HANDLE);
            }
        }
    } else if (IsProfile()) {
        Curve3DEditMode mode = Mode();
        // The profile as a line beside the road, its height the value.
        auto height = [&](float d) {
            // Brings the profiles to comparable heights: a rotation of 30 stands 2 + 2 = 4 high,
            // an arc of 180 stands 6, a thickness of 0.2 stands 2. Colour and Extrude have no
            // single number and run level at 1.
            switch (mode) {
                case Curve3DEditMode::Rotation:
                    return 2 + curve.GetRotationAtDistanceAlongCurve(d) / 15;
                case Curve3DEditMode::Size:
                    return curve.GetSizeAtDistanceAlongCurve(d);
                case Curve3DEditMode::Arc:
                    return curve.GetArcAtDistanceAlongCurve(d) / 30;
                case Curve3DEditMode::Thickness:
                    return curve.GetThicknessAtDistanceAlongCurve(d) * 10;
                default:
                    return 1.0f;
            }
        };
        auto beside = [&](float d, float h) {
            auto point = curve.GetPointAtDistanceAlongCurve(d);
            // Stands one unit outside the road's edge and rises along the road's own reference
            // direction, so the graph leans with a banked road.
            Vector3 right = Vector3::Cross(point.reference, point.tangent).Normalized();
            return point.position - right * (curve.GetSizeAtDistanceAlongCurve(d) + 1) + point.reference * h;
        };
        constexpr int SAMPLES = 120;
        if (mode == Curve3DEditMode::Color) {
            // A line has one colour, so the strip is made of 40 short lines, each coloured by its
            // start. The last begins at sample 117 and ends exactly at the road's length.
            for (int i = 0; i < SAMPLES; i += 3) {
                float d0 = length * static_cast<float>(i) / SAMPLES,
                      d1 = length * static_cast<float>(i + 3) / SAMPLES;
                line({beside(d0, 1), beside(d1, 1)}, curve.GetColorAtDistanceAlongCurve(d0), mark);
            }
        } else {
            std::vector<Vector3> graph;
            // Counts to 120 inclusive, since 120 stretches need 121 points to reach both ends of
            // the road.
            for (int i = 0; i <= SAMPLES; ++i) {
                float d = length * static_cast<float>(i) / SAMPLES;
                graph.push_back(beside(d, height(d)));
            }
            line(graph, PROFILE, mark * 0.5f);
        }
        for (int k = 0; k < document_.KeyframeCount(mode); ++k) {
            float d = document_.KeyframeDistance(mode, k);
            Color colour = keyframe_ && *keyframe_ == k ? SELECTED : PROFILE;
            line({beside(d, 0), beside(d, height(d))}, colour, mark * 0.4f);
            diamond(curve.GetPositionAtDistanceAlongCurve(d), colour);
        }
        // The chosen cross-section standing across the road, its points to drag.
        if (mode == Curve3DEditMode::Extrude && keyframe_) {
            std::vector<Vector3> section = document_.CrossSectionInWorld(*keyframe_);
            line(section, SELECTED, mark * 0.4f);
            for (Vector3 p : section) diamond(p, HANDLE);
        }
    } else if (tab_ == EditorTab::Objects && object_) {
        Vector3 at = document_.ObjectAt(*object_).transform().position();
        std::vector<Vector3> ring;
        // The 25th point falls on the first again and closes the ring.
        for (int i = 0; i <= 24; ++i) {
            float a = static_cast<float>(i) / 24 * 6.2831853f;
            ring.push_back(at + Vector3(std::cos(a) * 1.3f, 0.1f, std::sin(a) * 1.3f));
        }
        line(ring, SELECTED, mark * 0.5f);
    }
    for (size_t i = w.linesUsed; i < w.lines.size(); ++i) w.lines[i]->gameObject().SetActive(false);
}

// --- Play-tests

void EditorSession::StartPlay() {
    // Formatting comes first because it can fail; at this point nothing has been built, so the
    // editor simply stays open with a message.
    std::string level;
    try {
        level = engine::ObjectTree::Format(document_.Authored());
    } catch (const std::exception& e) {
        status_ = std::string("cannot play: ") + e.what();
        return;
    }
    engine::WorldSetup setup;
    // A store in memory and no analytics file: the player's progress and reports stay as they were.
    setup.store = std::make_unique<engine::MemoryStoreBackend>(std::map<std::string, engine::StoreValue>{
        {LevelController::CURRENT_LEVEL, level_}, {GameManager::TUTORIAL, 1}});
    setup.services = engine::Services::Local(std::nullopt);
    setup.assetRoot = host_.assetDir;
    play_ = std::make_unique<engine::World>(std::move(setup));
    RegisterContent(*play_);
    // Puts the edited text at the path the game itself uses for this level number. This has to
    // happen before the boot scene is loaded.
    play_->assets().Put(LevelController::LevelAssetPath(level_), level);
    // A level beyond the built-in ones plays as the first, since the game counts its levels from 1.
    if (level_ > CountLevels(play_->assets())) {
        play_->assets().Put(LevelController::LevelAssetPath(1), level);
        play_->store().SetInt(LevelController::CURRENT_LEVEL, 1);
    }
    // A way back at any time, kept across the game's scene loads. The editor takes its presses itself:
    // the game's own buttons (the start menu covers the screen) lie over anything made before them.
    GameObject& back = Widget(*play_, nullptr, {0, 1}, {120, -250}, {200, 90});
    back.AddComponent<engine::Panel>().color = ACTION;
    Label(*play_, back, {200, 90}, engine::TextAlignment::Center).text = "Edit";
    play_->DontDestroyOnLoad(back);
    backRect_ = back.GetComponent<engine::UIRect>();
    play_->LoadScene(BOOT_SCENE);
    // These members outlive a single play-test. An old endedFor_ past the limit would close the
    // new test in its first frame.
    bot_ = LevelBot();
    clock_ = engine::FixedStepClock();
    endedFor_ = 0;
    status_ = "back from the play-test";
}

// Destroys the play world, so backRect_ and every reference into it are dead afterwards, and a
// caller must return without touching them. PlayFrame reads backRect_ only while play_ exists.
void EditorSession::StopPlay() {
    play_.reset();
    waitForRelease_ = true;
}

void EditorSession::PlayFrame(const EditorInput& input, double seconds) {
    engine::World& world = *play_;
    world.input().screenSize = {static_cast<float>(width_), static_cast<float>(height_)};
    bool held = !input.pointers.empty();
    Vector2 position = held ? input.pointers[0].position : world.input().pointerPosition;
    // Only a fresh press counts, one with no finger down in the frame before, so a finger that
    // slides onto the plate during play does not end the test.
    if (held && last_.empty()) {
        engine::Rect back = engine::UISystem::ScreenRect(*backRect_, world.input().screenSize);
        if (position.x >= back.x && position.x <= back.x + back.width && position.y >= back.y &&
            position.y <= back.y + back.height) {
            StopPlay();
            last_ = input.pointers;
            return;
        }
    }
    last_ = input.pointers;
    // Elapsed time is turned into whole fixed steps, so a frame may run none or several, and the
    // pointer is set again for each.
    for (int steps = clock_.StepsFor(seconds); steps > 0; --steps) {
        // The bot goes first when it is on. If it is off or Drive returns false, the player's own
        // pointer is used for that step.
        if (!(autopilot_ && bot_.Drive(world))) world.input().SetPointer(held, position);
        world.Frame(clock_.step());
    }
    GameManager* game = GameManager::Instance(world).Get();
    // Counts the time passed to Frame, not game steps. The manager may not exist yet, so it is
    // tested first.
    if (game && game->gameStopped) endedFor_ += static_cast<float>(seconds);
    // Kept as the last statement, because world and game both refer to what StopPlay destroys.
    if (endedFor_ >= RESULT_SECONDS) StopPlay();
}
