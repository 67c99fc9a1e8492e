/*
 * Runs the level editor on the page's input. Touch, mouse and wheel events change one shared
 * Editor record between frames; WebEditorFrame turns that record into the session's input, steps
 * the session, then settles which pointers are still down. StartWebEditor has to succeed first,
 * since it makes the session that the frame relies on. Saving goes to local storage, while
 * downloads and uploads pass through the browser, an upload coming back later through an exported
 * function.
 */
#include "app/web/WebEditor.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "app/editor/EditorSession.h"
#include "app/web/LocalStorageBackend.h"
#include "engine/core/JsonFields.h"
#include "game/editor/LevelDocument.h"

namespace {

// clang-format off
// Hands the level to the browser as a file download.
EM_JS(void, DownloadText, (const char* name, const char* text), {
    const blob = new Blob([UTF8ToString(text)], {type: 'application/json'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
});

// Asks for a level file; its text comes back through archers_editor_open.
EM_JS(void, AskForFile, (), {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.onchange = function() {
        const file = input.files[0];
        if (!file) return;
        // The text arrives in a later callback, after AskForFile has returned to the editor.
        file.text().then(function(text) {
            const copy = function(value) {
                const size = lengthBytesUTF8(value) + 1;
                const at = _malloc(size);
                stringToUTF8(value, at, size);
                return at;
            };
            const name = copy(file.name);
            const body = copy(text);
            // Both strings are lent for this call only and are freed right after it.
            Module._archers_editor_open(body, name);
            _free(name);
            _free(body);
        });
    };
    input.click();
});
// clang-format on

struct Editor {
    std::unique_ptr<EditorSession> session;
    std::string key;   // where the level is kept in local storage
    std::string name;  // the file name of a download
    // The fingers (or the mouse) down now, in CSS pixels from the canvas's top left. A tap shorter than
    // a frame goes down and up between two frames: it is let go only after a frame has seen it.
    struct Finger {
        engine::Vector2 at;
        // Set once a frame has handed this finger to the session; until then a release may only
        // mark it.
        bool seen = false;
        bool up = false;
    };
    std::map<int, Finger> pointers;
    // A press that comes after a release in the same frame waits a frame, so the release is seen.
    std::map<int, Finger> waiting;
    // Fingers erased since the last frame; a new press under the same id has to wait in the other
    // map.
    std::set<int> releasedSinceFrame;
    bool pan = false;
    bool vertical = false;
    // Wheel steps added up since the last frame.
    float zoom = 0;
    double scaleX = 1, scaleY = 1;
    int height = 0;
};

// Null until StartWebEditor makes it; the exported functions test for that.
Editor* editor = nullptr;

// The mouse's id in the maps it shares with the touches, so both go through the same press, move
// and release.
constexpr int MOUSE = -1;

// If a finger seen by a frame lifts and lands again before the next one, the next frame shows it
// gone and the one after shows it down. A tap still marked up is not replaced either, as its
// position has not reached a frame yet.
void Press(int id, engine::Vector2 at) {
    auto held = editor->pointers.find(id);
    if (editor->releasedSinceFrame.contains(id) || (held != editor->pointers.end() && held->second.up))
        editor->waiting[id] = {at};
    else
        editor->pointers[id] = {at};
}

// A waiting press is the newer one for its id, so it gets the movement. With no press under the
// id, as when the mouse only hovers, nothing happens.
void Move(int id, engine::Vector2 at) {
    if (auto waiting = editor->waiting.find(id); waiting != editor->waiting.end())
        waiting->second.at = at;
    else if (auto held = editor->pointers.find(id); held != editor->pointers.end())
        held->second.at = at;
}

void Release(int id) {
    if (auto waiting = editor->waiting.find(id); waiting != editor->waiting.end()) {
        // Once merged, this press is unseen and already up: the next frame shows it once and then
        // drops it.
        waiting->second.up = true;
        return;
    }
    auto finger = editor->pointers.find(id);
    if (finger == editor->pointers.end()) return;
    // A seen finger can go at once, and its id is noted so that a quick new press waits. An unseen
    // one stays, marked up, for the coming frame.
    if (finger->second.seen) {
        editor->pointers.erase(finger);
        editor->releasedSinceFrame.insert(id);
    } else {
        finger->second.up = true;
    }
}

}  // namespace

EM_BOOL WebEditorTouch(int type, const EmscriptenTouchEvent* event) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that are down but did not change; handling those would
        // press or release them by mistake.
        if (!touch.isChanged) continue;
        engine::Vector2 at(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            Press(touch.identifier, at);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            Move(touch.identifier, at);
        else
            Release(touch.identifier);
    }
    return EM_TRUE;
}

EM_BOOL WebEditorMouse(int type, const EmscriptenMouseEvent* event) {
    // Shift is read from mouse events alone, so pressing it during a drag takes effect at the next
    // mouse event.
    editor->vertical = event->shiftKey;
    engine::Vector2 at(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // A button other than the left one pans. The flag outlasts the release, until a frame ends
        // with no pointers down, so a short click still pans in its frame.
        editor->pan = event->button != 0;
        Press(MOUSE, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        Move(MOUSE, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        Release(MOUSE);
    }
    return EM_TRUE;
}

namespace {

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void*) {
    // Only the direction counts, not the distance: three events up and one down between two frames
    // give a zoom of 2.
    editor->zoom += event->deltaY < 0 ? 1.0f : event->deltaY > 0 ? -1.0f : 0.0f;
    return EM_TRUE;
}

// The callbacks capture nothing and read the key and name from the shared record when they are
// called.
EditorHost WebHost(const std::string& assetDir) {
    EditorHost host;
    host.assetDir = assetDir;
    host.save = [](LevelDocument& document) {
        // A refused write is thrown, so a failed save cannot pass for a kept one.
        if (auto refused = WriteLocalStorage(editor->key, document.SaveText()))
            throw std::runtime_error("the browser keeps no copy: " + *refused);
    };
    host.download = [](LevelDocument& document) {
        DownloadText(editor->name.c_str(), document.SaveText().c_str());
    };
    host.upload = [] { AskForFile(); };
    return host;
}

}  // namespace

std::string StartWebEditor(const std::string& edit, const char* canvas, const std::string& assetDir) {
    editor = new Editor;
    int level = 1;
    std::optional<LevelDocument> document;
    try {
        if (edit == "new") {
            editor->key = "archers.edit.new";
            editor->name = "Level.json";
        } else {
            size_t used = 0;
            level = std::stoi(edit, &used);
            // Trailing text is refused, since "3x" uses 1 of 2 characters, and so are zero and
            // negative numbers.
            if (used != edit.size() || level < 1) throw std::invalid_argument(edit);
            editor->name = "Level" + edit + ".json";
            // For "3" the name is Level3.json and the key archers.edit.Level3.json.
            editor->key = "archers.edit." + editor->name;
        }
        // The copy kept by the last save comes first; else the built-in level, else a new one.
        if (auto kept = ReadLocalStorage(editor->key)) {
            document.emplace(LevelDocument::FromText(*kept, editor->name));
        } else if (edit != "new") {
            // The directory must end in a slash: "/" and level 3 give /levels/Level3.json.
            std::string file = assetDir + "levels/" + editor->name;
            document.emplace(LevelDocument::FromText(engine::ReadTextFile(file, editor->name), editor->name));
        } else {
            document.emplace(LevelDocument::New());
        }
    } catch (const std::invalid_argument&) {
        return "?edit= wants a level number or 'new', not '" + edit + "'";
    } catch (const std::exception& e) {
        return e.what();
    }
    editor->session = std::make_unique<EditorSession>(std::move(*document), level, WebHost(assetDir));
    emscripten_set_wheel_callback(canvas, nullptr, EM_FALSE, OnWheel);
    return {};
}

engine::World& WebEditorFrame(int width, int height, double scaleX, double scaleY, double seconds) {
    // The scales and height are kept for archers_editor_state, which runs between frames and maps
    // points back with them.
    editor->scaleX = scaleX;
    editor->scaleY = scaleY;
    editor->height = height;
    EditorInput input;
    // CSS pixels from the top left to framebuffer pixels from the bottom left.
    for (auto& [id, finger] : editor->pointers)
        input.pointers.push_back(
            {id, engine::Vector2(finger.at.x * static_cast<float>(scaleX),
                                 static_cast<float>(height) - finger.at.y * static_cast<float>(scaleY))});
    input.pan = editor->pan;
    input.vertical = editor->vertical;
    // Taken and reset together, so a wheel step counts in one frame only.
    input.zoom = std::exchange(editor->zoom, 0.0f);
    editor->session->Frame(input, width, height, seconds);
    // The order from here on matters. Released fingers leave now that the session has had them,
    // and the rest become seen. Waiting presses join only afterwards, so they are still unseen
    // when the next frame starts.
    std::erase_if(editor->pointers, [](auto& entry) { return entry.second.up; });
    for (auto& [id, finger] : editor->pointers) finger.seen = true;
    editor->releasedSinceFrame.clear();
    // A merge skips ids already present, but a waiting press's earlier finger has been erased by
    // now, so it finds its place free.
    editor->pointers.merge(editor->waiting);
    editor->waiting.clear();
    // Tested after the merge, so a press that has just joined keeps its panning.
    if (editor->pointers.empty()) editor->pan = false;
    return editor->session->View();
}

// What a test needs to drive the editor: the screen points of the road's groups (and where they are in
// the world) and of the buttons, in CSS pixels from the canvas's top left, and what the editor says.
extern "C" EMSCRIPTEN_KEEPALIVE const char* archers_editor_state() {
    // Static, so the returned pointer stays valid until the next call.
    static std::string text;
    if (!editor) return "null";
    EditorSession& session = *editor->session;
    // Undoes the frame's conversion: with height 1600 and scale 2, a framebuffer y of 1400 becomes
    // CSS y 100.
    auto css = [](engine::Vector2 at) {
        return nlohmann::json::array(
            {at.x / editor->scaleX, (static_cast<float>(editor->height) - at.y) / editor->scaleY});
    };
    nlohmann::json groups = nlohmann::json::array(), places = nlohmann::json::array();
    if (!session.Playing()) {
        LevelDocument& document = session.document();
        for (int g = 0; g < document.GroupCount(); ++g) {
            engine::Vector3 place =
                document.HandlePosition({g, Marrowby::Quillon::PointGroupIndex::Position});
            auto at = session.ScreenPoint(place);
            // A group without a screen point adds null, so the same index in both lists means the
            // same group.
            groups.push_back(at ? css(*at) : nlohmann::json());
            places.push_back({place.x, place.y, place.z});
        }
    }
    nlohmann::json buttons = nlohmann::json::object();
    for (const char* label : {"Save", "Undo", "Redo", "Play", "Track", "Objects"})
        if (auto at = session.ButtonCentre(label)) buttons[label] = css(*at);
    text = nlohmann::json{{"playing", session.Playing()},
                          {"status", session.Status()},
                          {"key", editor->key},
                          {"groups", groups},
                          {"places", places},
                          {"buttons", buttons}}
               .dump();
    return text.c_str();
}

// An uploaded level file.
extern "C" EMSCRIPTEN_KEEPALIVE void archers_editor_open(const char* text, const char* name) {
    if (editor) editor->session->Open(text, name);
}
