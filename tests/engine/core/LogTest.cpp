/*
 * Logs lines and checks where they end up: in each live capture and, while echo is on, on standard
 * error. Captures register by existing and stop receiving when destroyed, so their scope decides
 * what they see. Echo is a setting shared by the whole process, so each test that turns it off
 * turns it on again at its end for the tests that follow.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace engine {
namespace {

TEST(Log, CapturesEveryLevelWithItsText) {
    Log::SetEcho(false);
    LogCapture capture;
    Log::Info("loaded level 3");
    Log::Warning("store file moved aside");
    Log::Error("mesh failed");
    Log::Exception(std::runtime_error("bad curve"));

    // Asserted rather than expected, because the lines below index the entries up to 3.
    ASSERT_EQ(capture.Entries().size(), 4u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Entries()[0].text, "loaded level 3");
    EXPECT_EQ(capture.Entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Entries()[2].level, LogLevel::Error);
    EXPECT_EQ(capture.Entries()[3].level, LogLevel::Exception);
    EXPECT_EQ(capture.Entries()[3].text, "bad curve");
    EXPECT_TRUE(capture.Contains("moved aside"));
    EXPECT_FALSE(capture.Contains("never logged"));

    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
    Log::SetEcho(true);
}

TEST(Log, EveryLiveCaptureSeesTheLineAndADestroyedOneIsForgotten) {
    Log::SetEcho(false);
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("both");
        EXPECT_TRUE(inner.Contains("both"));
    }
    Log::Info("outer only");
    // Two lines, because the outer capture also received the one logged while the inner one was
    // alive.
    EXPECT_EQ(outer.Entries().size(), 2u);
    Log::SetEcho(true);
}

TEST(Log, EchoesToStderrWithThePrefixUnlessSilenced) {
    struct Case {
        // A plain function pointer fits the three calls that take a string. Exception takes an
        // exception object instead, so it is checked separately after the loop.
        void (*log)(const std::string&);
        const char* expected;
    };
    for (Case c : {Case{Log::Info, "[info] x\n"}, Case{Log::Warning, "[warning] x\n"},
                   Case{Log::Error, "[error] x\n"}}) {
        ::testing::internal::CaptureStderr();
        c.log("x");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
    ::testing::internal::CaptureStderr();
    Log::Exception(std::logic_error("x"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[exception] x\n");

    LogCapture capture;
    Log::SetEcho(false);
    ::testing::internal::CaptureStderr();
    Log::Info("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    Log::SetEcho(true);
    // Silencing stops only the echo; captures still receive the line.
    EXPECT_TRUE(capture.Contains("quiet"));
}

TEST(Log, LinesFromManyThreadsAreAllKept) {
    Log::SetEcho(false);
    LogCapture capture;
    constexpr int THREADS = 8, LINES = 500;
    {
        // A jthread joins when destroyed, so closing this block waits for all the threads and the
        // entries are complete before they are counted.
        std::vector<std::jthread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < LINES; ++i) Log::Error("thread " + std::to_string(t));
            });
        }
    }
    // 8 threads with 500 lines each make 4000; a smaller count would mean lines were lost when
    // threads logged at once.
    EXPECT_EQ(capture.Entries().size(), static_cast<size_t>(THREADS * LINES));
    // Checks only how each text starts, since the order of lines from different threads is not
    // fixed.
    for (const LogEntry& entry : capture.Entries()) EXPECT_EQ(entry.text.rfind("thread ", 0), 0u);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
