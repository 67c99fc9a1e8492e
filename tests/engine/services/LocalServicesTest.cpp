/*
 * Runs the local analytics and social services against a file in a temporary folder and checks
 * both outputs, the log and the file of one JSON object per line. Progression events reach the
 * file at once, while other events wait in a buffer until SendEventsBuffer. The fixture captures
 * the log and parses the file again on each call of Lines(), so a test can look at it between
 * sends. The remaining tests cover services without a file, services that share one, and a path
 * that cannot be written.
 */
#include "engine/services/LocalServices.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

class LocalServicesTest : public ::testing::Test {
protected:
    // The echo is a static switch of Log and outlives the test, so TearDown has to turn it on
    // again for the tests that follow.
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    // Each line of the analytics file, parsed; a line that is not one JSON object fails the test.
    std::vector<Json> Lines() const {
        std::vector<Json> lines;
        std::istringstream in(fixtures::ReadText(file));
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off, a bad line parses to a discarded value, which is not an
            // object. The check below then reports the line and the loop goes on to the next.
            Json json = Json::parse(line, nullptr, false);
            // EXPECT and not ASSERT: a fatal check returns without a value, which does not compile
            // in a function that returns a vector.
            EXPECT_TRUE(json.is_object()) << "not one JSON object: " << line;
            lines.push_back(std::move(json));
        }
        return lines;
    }

    static void ExpectTime(const Json& line) {
        // Only the shape is checked: whole seconds and a closing Z. regex_match has to cover the
        // entire string, so fractions or an offset would fail.
        static const std::regex UTC(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
        EXPECT_TRUE(std::regex_match(line.at("time").get<std::string>(), UTC)) << line.dump();
    }

    fixtures::TempFolder folder;
    // The folder "data" does not exist yet, so the services have to create it. This member is
    // built from folder and must stay declared after it.
    std::filesystem::path file = folder / "data" / "analytics.jsonl";
    LogCapture capture;
};

TEST_F(LocalServicesTest, ProgressionEventsAreLoggedAndAppended) {
    LocalProgressionAnalytics progression(file);
    EXPECT_FALSE(progression.IsInitialized());
    progression.Initialize();
    EXPECT_TRUE(progression.IsInitialized());

    progression.ProgressionEvent(ProgressionStatus::Start, "3");
    progression.ProgressionEvent(ProgressionStatus::Complete, "3");
    progression.ProgressionEvent(ProgressionStatus::Fail, "4");
    EXPECT_TRUE(capture.Contains("progression Start 3"));
    EXPECT_TRUE(capture.Contains("progression Fail 4"));

    std::vector<Json> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const char* statuses[] = {"Start", "Complete", "Fail"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].at("kind"), "progression");
        EXPECT_EQ(lines[i].at("status"), statuses[i]);
        ExpectTime(lines[i]);
    }
    EXPECT_EQ(lines[2].at("label"), "4");
    // ordered_json keeps the keys in the order they have in the file, so this proves that "kind"
    // is written first; an object type that sorts its keys could not show that.
    EXPECT_EQ(lines[0].begin().key(), "kind");
}

TEST_F(LocalServicesTest, EventsWaitInTheBufferUntilSent) {
    LocalEventAnalytics events(file);
    events.ReportEvent("level_start", {{"zeta", 3}, {"alpha", 0.25f}, {"mode", std::string("arcade")}});
    events.ReportEvent("level_end", {});
    EXPECT_EQ(events.BufferedCount(), 2u);
    // Reporting alone must not even create the file, though the event is already in the log.
    EXPECT_FALSE(std::filesystem::exists(file));
    // The parameters keep the order of the call, zeta before alpha. 0.25 has an exact float form,
    // so its text is short.
    EXPECT_TRUE(capture.Contains(R"(event level_start {"zeta":3,"alpha":0.25,"mode":"arcade"})"));

    events.SendEventsBuffer();
    EXPECT_EQ(events.BufferedCount(), 0u);
    EXPECT_TRUE(capture.Contains("sent 2 events"));
    std::vector<Json> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("kind"), "event");
    EXPECT_EQ(lines[0].at("name"), "level_start");
    EXPECT_EQ(lines[0].at("parameters").dump(), R"({"zeta":3,"alpha":0.25,"mode":"arcade"})");
    EXPECT_TRUE(lines[0].at("parameters").at("zeta").is_number_integer());
    EXPECT_EQ(lines[1].at("parameters"), Json::object());
    ExpectTime(lines[1]);

    // Later sends append; an empty send adds nothing.
    events.SendEventsBuffer();
    events.ReportEvent("skin_bought", {{"skin", 2}});
    events.SendEventsBuffer();
    EXPECT_TRUE(capture.Contains("sent 0 events"));
    lines = Lines();
    // Two lines from the first send, none from the empty one and one from the last make three.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].at("name"), "skin_bought");
}

TEST_F(LocalServicesTest, WithoutAFileNothingIsWritten) {
    Services services = Services::Local(std::nullopt);
    // Events are accepted without a call to Initialize; the tests below rely on this too.
    services.progression->ProgressionEvent(ProgressionStatus::Start, "1");
    services.events->ReportEvent("level_start", {{"level", 1}});
    services.events->SendEventsBuffer();
    services.social->Init();
    EXPECT_TRUE(capture.Contains("progression Start 1"));
    EXPECT_TRUE(capture.Contains("sent 1 events"));
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(LocalServicesTest, LocalServicesShareOneFile) {
    Services services = Services::Local(file);
    services.social->Init();
    EXPECT_TRUE(services.social->IsInitialized());
    EXPECT_TRUE(capture.Contains("social network initialised"));
    services.progression->ProgressionEvent(ProgressionStatus::Start, "1");
    services.events->ReportEvent("level_start", {});
    services.events->SendEventsBuffer();

    std::vector<Json> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("kind"), "social");
    EXPECT_EQ(lines[1].at("kind"), "progression");
    // The event comes last because its line is written by SendEventsBuffer, after the other two
    // services have written theirs.
    EXPECT_EQ(lines[2].at("kind"), "event");
}

TEST_F(LocalServicesTest, AnUnwritableFileIsAnErrorNotACrash) {
    // A plain file where a folder is needed makes the write fail for every user, which removed
    // permissions would not do for root.
    fixtures::WriteText(folder / "blocker", "");
    LocalProgressionAnalytics progression(folder / "blocker" / "analytics.jsonl");
    progression.ProgressionEvent(ProgressionStatus::Start, "1");
    ASSERT_FALSE(capture.Entries().empty());
    // The event itself is logged as well, so the test looks at the last entry for the error.
    EXPECT_EQ(capture.Entries().back().level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("blocker/analytics.jsonl"));
}

}  // namespace
}  // namespace engine
