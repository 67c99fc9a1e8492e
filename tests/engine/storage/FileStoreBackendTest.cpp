/*
 * Tests the store's JSON file on a real disk: what is written, what comes back and what happens
 * when either goes wrong. A save replaces the whole file and holds a lock file beside it, and a
 * second backend on the same file can read but not save. A file that cannot be understood is
 * renamed to a free ".corrupt" name, and the load gives an empty store with one warning. Failed
 * saves are logged and not thrown, so the tests read a LogCapture as well as the folder.
 */
#include "engine/storage/FileStoreBackend.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/ReadableFloat.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using fixtures::ReadText;
using fixtures::TempFolder;
using fixtures::WriteText;

class FileStoreBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    // Both helpers make a backend for the one call, so a load sees only what is on disk and a lock
    // does not stay held after a save. They read the path when called, so a test may change file
    // first.
    std::map<std::string, StoreValue> Load() { return FileStoreBackend(file).Load(); }
    void Save(const std::map<std::string, StoreValue>& entries) { FileStoreBackend(file).Save(entries); }

    TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
};

TEST_F(FileStoreBackendTest, AMissingFileIsAnEmptyStoreAndIsNotCreated) {
    LogCapture capture;
    EXPECT_TRUE(Load().empty());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(FileStoreBackendTest, IntsStayIntsAndFloatsStayFloats) {
    const std::map<std::string, StoreValue> entries{
        {"currentLevel", 3},  {"zero", 0},         {"lowest", INT_MIN},
        {"highest", INT_MAX}, {"one", 1.0f},       {"skinprogress", 0.25f},
        {"tenth", 0.1f},      {"negative", -2.5f}, {"tiny", 1e-7f},
        {"huge", 3e38f},      {"whole", 100.0f},   {"floatZero", 0.0f},
    };
    {
        // The block ends the store, and the backend it owns, before Load opens the file with
        // another one.
        KeyValueStore store(std::make_unique<FileStoreBackend>(file));
        for (const auto& [key, value] : entries) {
            // A lambda cannot capture a structured binding before C++20, so key is bound again
            // under its own name. The type held in the variant picks the setter, which keeps 0 an
            // int and 0.0f a float.
            std::visit(
                [&, &key = key](auto v) {
                    if constexpr (std::is_same_v<decltype(v), int>) {
                        store.SetInt(key, v);
                    } else {
                        store.SetFloat(key, v);
                    }
                },
                value);
        }
        store.Save();
    }
    // Variants are equal only if they hold the same type, so a 1.0f that came back as the int 1
    // would fail here.
    EXPECT_EQ(Load(), entries);

    // The file reads naturally: whole floats keep their point, floats their short form.
    auto json = nlohmann::json::parse(ReadText(file));
    EXPECT_TRUE(json["currentLevel"].is_number_integer());
    EXPECT_TRUE(json["one"].is_number_float());
    EXPECT_TRUE(json["floatZero"].is_number_float());
    std::string text = ReadText(file);
    EXPECT_NE(text.find("\"one\": 1.0"), std::string::npos) << text;
    // The comma ends the number, so a long form such as 0.10000000149 does not match.
    EXPECT_NE(text.find("\"tenth\": 0.1,"), std::string::npos) << text;
}

TEST(ReadableFloat, EveryFloatComesBackExactlyThroughJson) {
    // The fixed seed gives the same patterns in every run, so a failure can be repeated.
    std::mt19937 generator(5);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach every exponent, very small and very large values alike, which a
        // uniform range of floats would hardly do.
        uint32_t pattern = bits(generator);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        // NaN and the infinities have no JSON number, so there is nothing to bring back.
        if (!std::isfinite(value)) continue;
        nlohmann::json json = ReadableDouble(value);
        // The text is read as a double and then narrowed, the way back that has to hit the same
        // float.
        auto back = static_cast<float>(nlohmann::json::parse(json.dump()).get<double>());
        ASSERT_EQ(back, value) << json.dump();
    }
}

TEST_F(FileStoreBackendTest, SaveReplacesTheFileAndLeavesNoTemporaryCopy) {
    WriteText(folder / "prefs.json.tmp.123.4", "left by a crash");
    Save({{"a", 1}});
    Save({{"b", 2.0f}});
    // The leftover temporary copy has to be gone as well, even though another process left it. The
    // lock file stays in the folder after the saves.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
    EXPECT_EQ(Load(), (std::map<std::string, StoreValue>{{"b", 2.0f}}));
}

TEST_F(FileStoreBackendTest, ASecondGameOnTheFolderSaysItWillNotSaveAndLeavesTheStoreAlone) {
    // This backend lives to the end of the test and keeps the lock from its first save on.
    FileStoreBackend first(file);
    first.Save({{"currentLevel", 4}});
    LogCapture capture;
    FileStoreBackend second(file);
    EXPECT_EQ(second.Load(), (std::map<std::string, StoreValue>{{"currentLevel", 4}}));
    second.Save({{"currentLevel", 9}});
    second.Save({{"currentLevel", 10}});
    // Two refused saves give one entry between them, and loading adds none.
    ASSERT_EQ(capture.Entries().size(), 1u) << "said once";
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(
        capture.Contains("another game on this data folder holds its lock '" + file.string() + ".lock'"));
    first.Save({{"currentLevel", 5}});
    EXPECT_EQ(Load(), (std::map<std::string, StoreValue>{{"currentLevel", 5}}));
}

TEST_F(FileStoreBackendTest, SaveCreatesTheMissingFolder) {
    file = folder / "deep" / "er" / "prefs.json";
    Save({{"a", 1}});
    EXPECT_EQ(Load(), (std::map<std::string, StoreValue>{{"a", 1}}));
}

TEST_F(FileStoreBackendTest, AFailedSaveIsLoggedNotThrown) {
    WriteText(folder / "blocker", "a file where the folder should be");
    file = folder / "blocker" / "prefs.json";
    LogCapture capture;
    EXPECT_NO_THROW(Save({{"a", 1}}));
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains(file.string()));
}

TEST_F(FileStoreBackendTest, AFloatWithNoJsonFormIsLeftOutWithAnError) {
    LogCapture capture;
    // Only the entry without a JSON form is dropped; the rest of the save goes through.
    Save({{"a", 1}, {"broken", std::numeric_limits<float>::quiet_NaN()}});
    EXPECT_TRUE(capture.Contains("\"broken\""));
    EXPECT_EQ(Load(), (std::map<std::string, StoreValue>{{"a", 1}}));
}

TEST_F(FileStoreBackendTest, ABadFileIsMovedAsideWithOneWarning) {
    struct Case {
        const char* what;
        std::string content;
        const char* reason;  // expected in the warning
    };
    // The truncated text is 20 characters long, so the parser gives up at column 21, just past its
    // end. 10000000000 is beyond INT_MAX, 2147483647. 1e39 fits a double but is above the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"truncated", R"({"currentLevel": 3, )", "line 1, column 21"},
        {"not json", "garbage", "line 1, column 1"},
        {"empty", "", "not valid JSON"},
        {"array", "[1, 2]", "holds a JSON array, not an object"},
        {"number", "7", "holds a JSON number"},
        {"string value", R"({"a": 1, "name": "bob"})", "\"name\" is a JSON string"},
        {"boolean value", R"({"sound": true})", "\"sound\" is a JSON boolean"},
        {"null value", R"({"x": null})", "\"x\" is a JSON null"},
        {"nested object", R"({"x": {"y": 1}})", "\"x\" is a JSON object"},
        {"int too large", R"({"x": 10000000000})", "too large for an int"},
        {"int too small", R"({"x": -10000000000})", "too large for an int"},
        {"float too large", R"({"x": 1e39})", "too large for a float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(file, c.content);
        // A new capture for each case keeps the count of entries at one.
        LogCapture capture;
        EXPECT_TRUE(Load().empty());

        std::filesystem::path aside = folder / "prefs.json.corrupt";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadText(aside), c.content);
        ASSERT_EQ(capture.Entries().size(), 1u);
        const LogEntry& warning = capture.Entries()[0];
        EXPECT_EQ(warning.level, LogLevel::Warning);
        // The closing quote matters: the path of the moved copy begins with the path of the file,
        // so without the quote the copy's path alone would satisfy this check.
        EXPECT_NE(warning.text.find(file.string() + "'"), std::string::npos) << warning.text;
        EXPECT_NE(warning.text.find(aside.string()), std::string::npos) << warning.text;
        EXPECT_NE(warning.text.find(c.reason), std::string::npos) << warning.text;
        // With the copy removed, the next case gets the plain ".corrupt" name again and not a
        // numbered one.
        std::filesystem::remove(aside);
    }
}

TEST_F(FileStoreBackendTest, EarlierAsideCopiesAreNeverOverwritten) {
    // Three different faults, in order: text that is not JSON, a JSON array, and an object with a
    // string value.
    const std::string contents[] = {"first", "[2]", R"({"third": "x"})"};
    for (const std::string& content : contents) {
        WriteText(file, content);
        EXPECT_TRUE(Load().empty());
    }
    EXPECT_EQ(ReadText(folder / "prefs.json.corrupt"), "first");
    // The first copy has no number; the next ones count up from 1.
    EXPECT_EQ(ReadText(folder / "prefs.json.corrupt.1"), "[2]");
    EXPECT_EQ(ReadText(folder / "prefs.json.corrupt.2"), R"({"third": "x"})");

    // The store goes on working beside them.
    Save({{"a", 1}});
    EXPECT_EQ(Load(), (std::map<std::string, StoreValue>{{"a", 1}}));
    EXPECT_EQ(folder.Names().size(), 5u) << "the three copies, the store and its lock";
}

TEST_F(FileStoreBackendTest, AFileThatCannotBeReadIsMovedAsideToo) {
    // A folder under the file's name cannot be read as a file. It is renamed whole, so what lies
    // inside moves with it.
    std::filesystem::create_directory(file);
    WriteText(file / "inside", "kept");
    LogCapture capture;
    EXPECT_TRUE(Load().empty());
    EXPECT_TRUE(capture.Contains("cannot be read"));
    EXPECT_EQ(ReadText(folder / "prefs.json.corrupt" / "inside"), "kept");
}

}  // namespace
}  // namespace engine
