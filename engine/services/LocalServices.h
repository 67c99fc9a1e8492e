#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AnalyticsFile.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/ProgressionAnalytics.h"
#include "engine/services/SocialNetwork.h"

// The services as they run with no outside provider: each logs what it is asked and, given an
// analytics file, appends one JSON line per report to it. Nothing leaves the device.
namespace engine {

class LocalProgressionAnalytics : public IProgressionAnalytics {
public:
    explicit LocalProgressionAnalytics(std::optional<std::filesystem::path> analyticsFile = std::nullopt);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    // Logs "progression Start 3" and appends {"kind":"progression","status":...,"label":...,"time":...}.
    void ProgressionEvent(ProgressionStatus status, const std::string& label) override;

private:
    AnalyticsFile file_;
    bool initialized_ = false;
};

// Reported events wait in a buffer; SendEventsBuffer writes them to the analytics file (one line
// each, {"kind":"event","name":...,"parameters":{...},"time":...} stamped when reported) and
// logs how many were sent. Events still buffered at destruction are dropped, as an unsent buffer
// would be.
class LocalEventAnalytics : public IEventAnalytics {
public:
    explicit LocalEventAnalytics(std::optional<std::filesystem::path> analyticsFile = std::nullopt);

    void ReportEvent(const std::string& name, const EventParameters& parameters) override;
    void SendEventsBuffer() override;

    size_t BufferedCount() const { return buffer_.size(); }

private:
    AnalyticsFile file_;
    std::vector<AnalyticsFile::Line> buffer_;
};

// Appends {"kind":"social","action":"init","time":...} on Init.
class LocalSocialNetwork : public ISocialNetwork {
public:
    explicit LocalSocialNetwork(std::optional<std::filesystem::path> analyticsFile = std::nullopt);

    bool IsInitialized() const override { return initialized_; }
    void Init() override;

private:
    AnalyticsFile file_;
    bool initialized_ = false;
};

}  // namespace engine
