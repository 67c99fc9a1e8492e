// Bad input of every kind, given to the built game and the mesh tool as a user would: each case says
// what exit status it gets, what its message must name (what is wrong and where), and each leaves the
// stored progress as it was (a store that cannot be read is kept aside, byte for byte).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons rely on. A file
// that cannot be opened reads as empty text.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a program is started on it.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// What a device has kept: the progress a bad input must not touch.
const char* const STORE = R"({"currentLevel": 3, "maxUnlockedSkin": 1, "skinprogress": 0.5, "tutorial": 1})";
// The comparison before and after a run covers these keys alone; a run may write other keys to the
// store without failing a case. A listed key that was absent must also stay absent.
const char* const PROGRESS_KEYS[] = {"currentLevel", "randomLevel", "skinprogress", "maxUnlockedSkin",
                                     "skin",         "tutorial",    "jellySkin",    "first_Skin"};

// A data folder holding STORE and a copy of the built-in levels, in a folder of its own.
class Device {
public:
    Device() {
        fs::create_directories(data);
        fs::create_directories(assets);
        // Without the recursive option this copies the files of the folder but does not go down
        // into subfolders.
        fs::copy(fs::path(ARCHERS_SOURCE_DIR) / "levels", assets / "levels");
        WriteText(data / "store.json", STORE);
    }
    // Whatever a case makes lies under dir, such as curve.json, track.obj or a store moved aside,
    // so one removal clears it.
    ~Device() { fs::remove_all(dir); }

    // Edits a level file as JSON.
    void EditLevel(int number, const std::function<void(Json&)>& edit) {
        fs::path file = Level(number);
        // The ordered JSON type keeps the keys in the order of the file, so an edit changes
        // nothing but what it touches and the spacing.
        Json level = Json::parse(ReadText(file));
        edit(level);
        WriteText(file, level.dump(1));
    }
    // The Curve3D of a level's track.
    void EditTrack(int number, const std::function<void(Json&)>& edit) {
        // The track is taken to be the level's first object, which is also why the messages for
        // these cases name objects[0].
        EditLevel(number, [&](Json& level) { edit(level["objects"][0]["components"]["Curve3D"]); });
    }
    // Replaces a piece of a level file's text, for what JSON tools cannot write.
    void ReplaceInLevel(int number, const std::string& from, const std::string& to) {
        std::string text = ReadText(Level(number));
        size_t at = text.find(from);
        // A fatal assertion leaves this method only: the file stays unedited and the test goes on
        // to run it, so further failures may follow this one. The text must match the file
        // exactly, spaces included, and the first match is the one replaced.
        ASSERT_NE(at, std::string::npos) << from;
        WriteText(Level(number), text.replace(at, from.size(), to));
    }
    fs::path Level(int number) const {
        return assets / "levels" / ("Level" + std::to_string(number) + ".json");
    }

    // Must stay above data and assets, which are initialised from it in the order of declaration.
    // The random number keeps cases that run at the same time out of each other's folders.
    fs::path dir =
        fs::temp_directory_path() / ("archers-bad-input-" + std::to_string(std::random_device()()));
    fs::path data = dir / "data";
    fs::path assets = dir / "assets";
};

struct Outcome {
    // Stays -1 if the command could not be started, a status that no case expects.
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the command through the shell and waits for its end. The redirection is added to the end of
// the text, so it covers a single command, not a chain of them.
Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    size_t count;
    // Reads until the pipe is closed at the other end, so the program is not held up by a full
    // pipe and its last words are not lost.
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        outcome.output.append(buffer.data(), count);
    int status = pclose(pipe);
    // A program killed by a signal gets 128 plus the signal's number, as shells report it: an
    // abort, signal 6, gives 134. That can't be mistaken for the 0, 1 or 2 of the cases.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// Picks the progress out of a store as a map, so that the order of keys and the spacing of the
// file don't count. A store that is missing, is a folder, does not parse or is not an object gives
// an empty map.
std::map<std::string, Json> Progress(const fs::path& store) {
    std::map<std::string, Json> progress;
    if (!fs::is_regular_file(store)) return progress;
    // With exceptions turned off, bad JSON gives a discarded value, which the next check turns
    // away because it is not an object.
    Json stored = Json::parse(ReadText(store), nullptr, false);
    if (!stored.is_object()) return progress;
    for (const char* key : PROGRESS_KEYS)
        if (stored.contains(key)) progress[key] = stored[key];
    return progress;
}

enum class Kept {
    Progress,     // store.json holds the same progress as before
    AsideCopy,    // the unreadable store.json is kept aside, byte for byte, as store.json.corrupt
    AsideFolder,  // the folder in store.json's place is kept aside with what it holds
    FileInPlace,  // the file in the data folder's place is left as it was
};

// The table fills this by position, so the order of the members matters. The last two may be left
// out, but a case with a store of its own has to spell out kept as well, even when it is the
// default.
struct Case {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* kind;  // command line, level file, curve data, store, data folder, mesh tool
    // Null where the command or the store is itself the bad input. It runs after store.json is
    // written, so it can remove or replace that file.
    std::function<void(Device&)> prepare;
    // {archers} and {mesh} are the programs; {data}, {assets}, {dir} the device's folders.
    std::string command;
    // In the table a refused option value gives 2, a bad file, store or folder gives 1, and the
    // level that is played and lost gives 0.
    int status;
    // Messages are cut into pieces around the device's paths, which differ from run to run. The
    // order of the pieces in the output is not checked.
    std::vector<std::string> messages;  // each must appear in the output
    Kept kept = Kept::Progress;
    // Positions in messages count from this text: in the store with 1e309, 36 characters come
    // before the number, hence column 37.
    std::string store = STORE;  // what store.json holds before the run
};

// Turns "{mesh} {dir}/curve.json" into the program's path and the curve file in the device's
// folder.
std::string Expand(std::string text, const Device& device) {
    const std::pair<std::string, std::string> names[] = {{"{archers}", ARCHERS_EXECUTABLE},
                                                         {"{mesh}", MESH_EXECUTABLE},
                                                         {"{data}", device.data.string()},
                                                         {"{assets}", device.assets.string()},
                                                         {"{dir}", device.dir.string()}};
    // Each search starts again from the beginning, so repeated names are all replaced. This ends
    // only because no value contains its own placeholder.
    for (const auto& [name, value] : names)
        for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
    return text;
}

// A headless run of the stored level that stops at once unless the input stops it first.
const std::string PLAY =
    "{archers} --headless --no-touch --max-seconds 0.5 --data-dir {data} --assets {assets}";
// PLAY without a level plays the stored one, which is also 3 under STORE. These strings are built
// at start-up in the order written, so they must stay above CASES, which joins more text to them.
const std::string PLAY3 = PLAY + " --level 3";
const std::string MESH3 = "{mesh} {assets}/levels/Level3.json -o {dir}/track.obj";

// Makes a prepare step that sets one field of level 3's track. The returned function holds its own
// copies of the field and the value, as it runs long after this call, and it fits commands that
// read Level3.json.
auto SetTrack(const char* field, Json value) {
    return [=](Device& d) { d.EditTrack(3, [&](Json& track) { track[field] = value; }); };
}

// The edits count on the layout of Level3.json: object 0 is Track, 1 Leader, 2 Formation and 4
// AddGate. Moving objects in that file means changing the indexes here and in the expected
// messages.
const Case CASES[] = {
    // The command line.
    {"LevelBeyondTheLevels",
     "command line",
     nullptr,
     PLAY + " --level 999",
     2,
     {"--level 999: there are levels 1 to 10 in '", "/assets/levels'"}},
    {"LevelZero",
     "command line",
     nullptr,
     PLAY + " --level 0",
     2,
     {"--level wants a whole number from 1 to 100000, not '0'"}},
    {"LevelNegative",
     "command line",
     nullptr,
     PLAY + " --level -3",
     2,
     {"--level wants a whole number", "'-3'"}},
    {"LevelBeyondAnInt",
     "command line",
     nullptr,
     PLAY + " --level 10000000000",
     2,
     {"--level wants a whole number from 1 to 100000, not '10000000000'"}},
    {"MaxSecondsInfinite",
     "command line",
     nullptr,
     PLAY + " --max-seconds inf",
     2,
     {"--max-seconds wants a number of seconds above 0 and at most 86400, not 'inf'"}},
    {"MaxSecondsNotANumber",
     "command line",
     nullptr,
     PLAY + " --max-seconds nan",
     2,
     {"--max-seconds", "'nan'"}},
    {"SeedBeyondItsRange",
     "command line",
     nullptr,
     PLAY + " --seed 4294967296",
     2,
     {"--seed wants a whole number from 0 to 4294967295, not '4294967296'"}},
    {"LostRunOfAnotherLevelKeepsTheStoredLevel",
     "command line",
     nullptr,
     "{archers} --headless --no-touch --data-dir {data} --assets {assets} --level 1",
     0,
     {"level 1: lost"}},
    // Level files.
    {"NumberBeyondADouble",
     "level file",
     [](Device& d) { d.ReplaceInLevel(3, "\"vertexDensity\": 10.0", "\"vertexDensity\": 1e999"); },
     PLAY3,
     1,
     {"level rejected: Level3.json: not valid JSON (line ",
      "at objects[0] (Track).components.Curve3D.vertexDensity", "number overflow parsing '1e999'"}},
    {"SamplesPerSegmentHuge",
     "level file",
     SetTrack("samplesPerSegment", 100000000),
     PLAY3,
     1,
     {"Level3.json: objects[0] (Track): Curve3D.samplesPerSegment: 100000000 is outside 2 to 1000"}},
    {"RingPointCountHuge",
     "level file",
     SetTrack("ringPointCount", 100000000),
     PLAY3,
     1,
     {"Level3.json: objects[0] (Track): Curve3D.ringPointCount: 100000000 is outside 2 to 1024"}},
    {"VertexDensityHuge",
     "level file",
     SetTrack("vertexDensity", 1e9),
     PLAY3,
     1,
     {"Curve3D.vertexDensity: 1e+09 is outside 0 to 1000"}},
    {"WholeNumberBeyondAnInt",
     "level file",
     [](Device& d) {
         d.EditLevel(3, [](Json& l) {
             // Ten thousand million fits JSON's 64-bit whole numbers but not a 32-bit int, whose
             // largest value is 2147483647, so the file parses and the field has to refuse it.
             l["objects"][2]["components"]["ArchersFormationController"]["maxMinions"] = 10000000000;
         });
     },
     PLAY3,
     1,
     {"Level3.json: objects[2] (Formation): ArchersFormationController.maxMinions: 10000000000 is beyond"}},
    {"FloatBeyondAFloat",
     "level file",
     [](Device& d) {
         // 1e39 is a fine double but lies above the largest float, about 3.4e38. The parser lets
         // it pass, unlike 1e999, and the message names the third coordinate.
         d.EditLevel(3, [](Json& l) { l["objects"][1]["position"] = Json::array({0, 0, 1e39}); });
     },
     PLAY3,
     1,
     {"Level3.json: objects[1] (Leader).position[2]: 1e+39 is beyond a float's range"}},
    {"EnumerationOutOfRange",
     "level file",
     SetTrack("type", 9),
     PLAY3,
     1,
     {"Level3.json: objects[0] (Track): Curve3D.type: 9 is outside 0 to 5"}},
    {"BonusTypeOutOfRange",
     "level file",
     [](Device& d) {
         // Tries the lower end of the range, where the curve type above tries the upper.
         d.EditLevel(3, [](Json& l) { l["objects"][4]["components"]["BonusController"]["bonusType"] = -1; });
     },
     PLAY3,
     1,
     {"Level3.json: objects[4] (AddGate): BonusController.bonusType: -1 is outside 0 to 6"}},
    {"TrackOfOnePoint",
     "level file",
     [](Device& d) {
         d.EditTrack(3, [](Json& t) {
             Json& groups = t["positionCurve"]["PointGroups"];
             // Keeps the first point and drops the rest, so the message counts 1.
             groups = Json::array({groups[0]});
         });
     },
     PLAY3,
     1,
     {"Level3.json: objects[0] (Track): Curve3D.positionCurve.PointGroups: a path needs at least 2 points, "
      "not 1"}},
    {"TrackPointsTooFarApart",
     "level file",
     [](Device& d) {
         d.EditTrack(3, [](Json& t) {
             // Both ends fit a float, whose limit is about 3.4e38, but they are 6e38 apart, so it
             // is the length that overflows and not a coordinate.
             t["positionCurve"]["PointGroups"][0]["position"] = Json::array({-3e38, 0, 0});
             t["positionCurve"]["PointGroups"][1]["position"] = Json::array({3e38, 0, 0});
         });
     },
     PLAY3,
     1,
     {"Level3.json: objects[0] (Track): Curve3D.positionCurve: the path's length is beyond a float's range"}},
    {"NoTrack",
     "level file",
     [](Device& d) { d.EditLevel(3, [](Json& l) { l["objects"].erase(0); }); },
     PLAY3,
     1,
     {"Level3.json: no object has a Curve3D component (a level needs a track)"}},
    {"NoObjects",
     "level file",
     [](Device& d) { d.EditLevel(3, [](Json& l) { l["objects"] = Json::array(); }); },
     PLAY3,
     1,
     {"Level3.json: no object has a Curve3D component"}},
    {"Truncated",
     "level file",
     [](Device& d) { WriteText(d.Level(3), R"({"objects": [{"template": "Track",)"); },
     PLAY3,
     1,
     {"Level3.json: not valid JSON (line 1, column 35, at objects[0] (Track)"}},
    {"StoredLevelBroken",
     "level file",
     SetTrack("flatPointCount", 1),
     PLAY,
     1,
     {"level 3: did not start", "Curve3D.flatPointCount: 1 is outside 2 to 1024"}},
    {"AuthoringAFolder",
     "level file",
     [](Device& d) { fs::create_directories(d.dir / "Level11.json"); },
     "{archers} --author {dir}/Level11.json",
     1,
     {"Level11.json: is a folder, not a file"}},
    {"AuthoringAMissingFile",
     "level file",
     nullptr,
     "{archers} --author {dir}/Level12.json",
     1,
     {"Level12.json: no such file"}},
    // A curve's stored data, alone, through the mesh tool.
    {"CurveOfOnePoint",
     "curve data",
     [](Device& d) {
         // A curve file holds the Curve3D data at its top level, without a list of objects, so the
         // message starts its path at Curve3D.
         WriteText(d.dir / "curve.json", R"({"positionCurve": {"PointGroups": [{"position": [0, 0, 0]}]}})");
     },
     "{mesh} {dir}/curve.json",
     1,
     {"curve.json: Curve3D.positionCurve.PointGroups: a path needs at least 2 points, not 1"}},
    {"CurveKeyframeTimeBeyondAFloat",
     "curve data",
     [](Device& d) {
         WriteText(d.dir / "curve.json", R"({"sizeSampler": {"points": [{"value": 1, "time": 1e39}]}})");
     },
     "{mesh} {dir}/curve.json",
     1,
     {"curve.json: Curve3D.sizeSampler.points[0].time: 1e+39 is beyond a float's range"}},
    {"CurveInterpolationOutOfRange",
     "curve data",
     [](Device& d) {
         WriteText(d.dir / "curve.json",
                   R"({"sizeSampler": {"points": [{"value": 1, "interpolationMode": 7}]}})");
     },
     "{mesh} {dir}/curve.json",
     1,
     {"curve.json: Curve3D.sizeSampler.points[0].interpolationMode: 7 is outside 0 to 1"}},
    {"CurveTextureModeOutOfRange",
     "curve data",
     [](Device& d) {
         // This range starts at 1, so the usual first value 0 is already outside it.
         WriteText(d.dir / "curve.json", R"({"mainTextureLayer": {"settings": {"textureGenMode": 0}}})");
     },
     "{mesh} {dir}/curve.json",
     1,
     {"curve.json: Curve3D.mainTextureLayer.settings.textureGenMode: 0 is outside 1 to 3"}},
    {"CurveSamplesPerSegmentTooFew",
     "curve data",
     [](Device& d) { WriteText(d.dir / "curve.json", R"({"samplesPerSegment": 1})"); },
     "{mesh} {dir}/curve.json",
     1,
     {"curve.json: Curve3D.samplesPerSegment: 1 is outside 2 to 1000"}},
    {"CurveNotAnObject",
     "curve data",
     [](Device& d) { WriteText(d.dir / "curve.json", "[1, 2]"); },
     "{mesh} {dir}/curve.json",
     1,
     {"curve.json: expected a JSON object"}},
    // The store.
    {"StoreNumberBeyondADouble",
     "store",
     nullptr,
     PLAY,
     1,
     {"store file '",
      "store.json' is not valid JSON (line 1, column 37, at skinprogress): number overflow parsing "
      "'1e309'; moved it to '",
      "store.json.corrupt'"},
     Kept::AsideCopy,
     R"({"currentLevel": 3, "skinprogress": 1e309})"},
    {"StoreWholeNumberBeyondAnInt",
     "store",
     nullptr,
     PLAY,
     1,
     {"store.json' is not a store: the value of \"currentLevel\" (10000000000) is too large for an int"},
     Kept::AsideCopy,
     R"({"currentLevel": 10000000000})"},
    {"StoreNotJson",
     "store",
     nullptr,
     PLAY,
     1,
     {"store.json' is not valid JSON (line 1, column 1)"},
     Kept::AsideCopy,
     "garbage"},
    {"StoreOfAnArray",
     "store",
     nullptr,
     PLAY,
     1,
     {"store.json' holds a JSON array, not an object"},
     Kept::AsideCopy,
     "[3]"},
    {"StoredLevelBeyondTheLevels",
     "store",
     nullptr,
     PLAY,
     1,
     {"stored \"currentLevel\" is 999, outside 1 to 10: playing level 10", "level 10 of 10"},
     Kept::Progress,
     R"({"currentLevel": 999, "tutorial": 1})"},
    {"StoredLevelNegative",
     "store",
     nullptr,
     PLAY,
     1,
     {"stored \"currentLevel\" is -3, outside 1 to 10: playing level 1", "level 1 of 10"},
     Kept::Progress,
     R"({"currentLevel": -3, "tutorial": 1})"},
    // The data folder.
    {"DataFolderIsAFile",
     "data folder",
     [](Device& d) {
         // The folder has to go before a file can take its name. The store goes with it, so the
         // case checks the file itself instead of the progress.
         fs::remove_all(d.data);
         WriteText(d.data, STORE);
     },
     PLAY,
     1,
     {"archers: the data folder '", "/data' is a file, not a folder"},
     Kept::FileInPlace},
    {"DataFolderFromTheEnvironmentIsAFile",
     "data folder",
     [](Device& d) { WriteText(d.dir / "file", "x"); },
     "ARCHERS_DATA_DIR={dir}/file {archers} --headless --no-touch --max-seconds 0.5 --assets {assets}",
     1,
     {"the data folder '", "/file' is a file, not a folder"}},
    {"StoreIsAFolder",
     "data folder",
     [](Device& d) {
         fs::remove(d.data / "store.json");
         // The folder inside shows whether the contents moved along with the folder that stood in
         // the store's place.
         fs::create_directories(d.data / "store.json" / "inside");
     },
     PLAY,
     1,
     {"store.json' cannot be read (Is a directory); moved it to '", "store.json.corrupt'"},
     Kept::AsideFolder},
    // The mesh tool.
    {"MeshRingBeyondItsLimit",
     "mesh tool",
     nullptr,
     MESH3 + " --ring 100000000",
     2,
     {"quillon-mesh: --ring: 100000000 is outside 2 to 1024 (see --help)"}},
    {"MeshDensityInfinite",
     "mesh tool",
     nullptr,
     MESH3 + " --density inf",
     2,
     {"quillon-mesh: --density: inf is not above 0 and at most 1000"}},
    {"MeshDensityHuge", "mesh tool", nullptr, MESH3 + " --density 1e9", 2, {"--density: 1e9 is not above 0"}},
    {"MeshInputIsAFolder",
     "mesh tool",
     nullptr,
     "{mesh} {assets}/levels",
     1,
     {"quillon-mesh: levels: is a folder, not a file"}},
    {"MeshInputMissing",
     "mesh tool",
     nullptr,
     "{mesh} {dir}/none.json",
     1,
     {"quillon-mesh: none.json: no such file"}},
    {"MeshLevelNumberBeyondADouble",
     "mesh tool",
     [](Device& d) {
         // Written on one line because the message gives a position: 80 characters come before
         // 1e400, so the number starts at column 81.
         WriteText(
             d.Level(3),
             R"({"objects": [{"template": "Track", "components": {"Curve3D": {"ringPointCount": 1e400}}}]})");
     },
     MESH3,
     1,
     {"Level3.json: not valid JSON (line 1, column 81, at objects[0] "
      "(Track).components.Curve3D.ringPointCount): "
      "number overflow parsing '1e400'"}},
    {"MeshLevelRingHuge",
     "mesh tool",
     SetTrack("ringPointCount", 100000000),
     MESH3,
     1,
     {"quillon-mesh: Level3.json: objects[0] (Track): Curve3D.ringPointCount: 100000000 is outside 2 to "
      "1024"}},
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Case.
// Failures then show the name of the case instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class BadInput : public ::testing::TestWithParam<Case> {};

TEST_P(BadInput, IsRefusedByNameAndKeepsTheProgress) {
    const Case& c = GetParam();
    Device device;
    // Replaces the store that Device wrote, and comes before prepare so that a case can still take
    // the file away.
    WriteText(device.data / "store.json", c.store);
    if (c.prepare) c.prepare(device);
    // Taken after prepare, so it is the state the program finds. A stored level of 999 must still
    // be 999 afterwards, although level 10 was played.
    const auto before = Progress(device.data / "store.json");
    Outcome outcome = RunCommand(Expand(c.command, device));
    SCOPED_TRACE(std::string(c.kind) + ": " + Expand(c.command, device) + "\n" + outcome.output);
    // The checks do not stop the test, so one run shows a wrong status, missing messages and lost
    // progress together.
    EXPECT_EQ(outcome.status, c.status);
    for (const std::string& message : c.messages)
        EXPECT_NE(outcome.output.find(message), std::string::npos) << "no '" << message << "'";
    // Where the store is moved aside, the check looks at store.json.corrupt and says nothing of a
    // new store.json.
    switch (c.kept) {
        case Kept::Progress:
            EXPECT_EQ(Progress(device.data / "store.json"), before);
            break;
        case Kept::AsideCopy:
            EXPECT_EQ(ReadText(device.data / "store.json.corrupt"), c.store);
            break;
        case Kept::AsideFolder:
            EXPECT_TRUE(fs::is_directory(device.data / "store.json.corrupt" / "inside"));
            break;
        case Kept::FileInPlace:
            EXPECT_EQ(ReadText(device.data), STORE);
            break;
    }
}

// These tests run under the name EveryKind/BadInput, apart from the plain BadInput test below.
INSTANTIATE_TEST_SUITE_P(EveryKind, BadInput, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadInput, ASecondGameOnTheDataFolderSaysItWillNotSaveAndKeepsTheProgress) {
    Device device;
    // The first game holds the folder's lock while it runs.
    int lock = ::open((device.data / "store.json.lock").c_str(), O_RDWR | O_CREAT, 0644);
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. The lock belongs to
    // this open file, so a program that opens the file for itself is kept out until the close
    // after the run.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    Outcome outcome =
        RunCommand(Expand("{archers} --headless --autopilot --data-dir {data} --assets {assets}", device));
    ::close(lock);
    // Being unable to save does not count as a failure: the level is played to its win and the
    // status is 0.
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("level 3: won"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("another game on this data folder holds its lock '" + device.data.string() +
                                  "/store.json.lock'; this game's progress will not be kept"),
              std::string::npos)
        << outcome.output;
    // Compares the whole text, stricter than Progress, so even a rewrite with the same values in
    // another layout would fail.
    EXPECT_EQ(ReadText(device.data / "store.json"), STORE)
        << "a win of the second game is not saved over the first's";
}

}  // namespace
