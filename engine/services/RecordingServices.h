/*
 * Implements the three service interfaces by storing calls in public fields, which a test reads
 * directly after running the code under test. Nothing is logged or written.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/services/EventAnalytics.h"
#include "engine/services/ProgressionAnalytics.h"
#include "engine/services/SocialNetwork.h"

// Services that only remember what they were asked, for tests.
namespace engine {

class RecordingProgressionAnalytics : public IProgressionAnalytics {
public:
    // Holds copies, so a record outlives the arguments of the call.
    struct Call {
        ProgressionStatus status;
        std::string label;
    };

    void Initialize() override {
        ++initializeCount;
        initialized = true;
    }
    bool IsInitialized() const override { return initialized; }
    void ProgressionEvent(ProgressionStatus status, const std::string& label) override {
        calls.push_back({status, label});
    }

    std::vector<Call> calls;
    // Counts every call, so a repeated Initialize shows here though the flag stays true.
    int initializeCount = 0;
    bool initialized = false;
};

class RecordingEventAnalytics : public IEventAnalytics {
public:
    struct Call {
        std::string name;
        EventParameters parameters;
    };

    void ReportEvent(const std::string& name, const EventParameters& parameters) override {
        calls.push_back({name, parameters});
    }
    // Remembers how many events had been reported at each send.
    void SendEventsBuffer() override { sends.push_back(calls.size()); }

    std::vector<Call> calls;
    // Sending does not clear calls, so the counts are running totals: two events, a send, one
    // event and a send give 2, 3.
    std::vector<size_t> sends;
};

class RecordingSocialNetwork : public ISocialNetwork {
public:
    bool IsInitialized() const override { return initialized; }
    void Init() override {
        ++initCount;
        initialized = true;
    }

    int initCount = 0;
    bool initialized = false;
};

}  // namespace engine
