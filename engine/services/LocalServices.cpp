/*
 * Turns reports into log messages and ordered JSON lines stamped with the UTC time. Progression
 * and social reports go straight to the analytics file, while events pass through ToJson into a
 * buffer and reach the file only on SendEventsBuffer. ProgressionEvent does not depend on
 * Initialize having run.
 */
#include "engine/services/LocalServices.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/ReadableFloat.h"

namespace engine {

namespace {

AnalyticsFile::Line ToJson(const EventParameters& parameters) {
    AnalyticsFile::Line object = AnalyticsFile::Line::object();
    // Keys keep the order of the parameters; a name given twice keeps its first place but takes
    // the last value.
    for (const auto& [name, value] : parameters) {
        // JSON numbers are held as doubles, so a plain 0.1f would print as 0.10000000149011612;
        // the other types are stored as they are.
        if (const float* number = std::get_if<float>(&value)) {
            object[name] = ReadableDouble(*number);
        } else {
            std::visit([&object, &name = name](const auto& plain) { object[name] = plain; }, value);
        }
    }
    return object;
}

}  // namespace

LocalProgressionAnalytics::LocalProgressionAnalytics(std::optional<std::filesystem::path> analyticsFile)
    : file_(std::move(analyticsFile)) {}

void LocalProgressionAnalytics::Initialize() {
    initialized_ = true;
    Log::Info("progression analytics initialised");
}

void LocalProgressionAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& label) {
    Log::Info("progression " + std::string(ToString(status)) + " " + label);
    file_.Append({{"kind", "progression"},
                  {"status", ToString(status)},
                  {"label", label},
                  {"time", AnalyticsFile::Now()}});
}

LocalEventAnalytics::LocalEventAnalytics(std::optional<std::filesystem::path> analyticsFile)
    : file_(std::move(analyticsFile)) {}

void LocalEventAnalytics::ReportEvent(const std::string& name, const EventParameters& parameters) {
    AnalyticsFile::Line fields = ToJson(parameters);
    // The log needs the fields before they are moved into the buffered line below.
    Log::Info("event " + name + " " + fields.dump());
    buffer_.push_back({{"kind", "event"},
                       {"name", name},
                       {"parameters", std::move(fields)},
                       {"time", AnalyticsFile::Now()}});
}

void LocalEventAnalytics::SendEventsBuffer() {
    // Lines are written in the order reported, and the count is logged before the buffer is
    // cleared.
    for (const AnalyticsFile::Line& line : buffer_) file_.Append(line);
    Log::Info("sent " + std::to_string(buffer_.size()) + " events");
    buffer_.clear();
}

LocalSocialNetwork::LocalSocialNetwork(std::optional<std::filesystem::path> analyticsFile)
    : file_(std::move(analyticsFile)) {}

void LocalSocialNetwork::Init() {
    initialized_ = true;
    Log::Info("social network initialised");
    file_.Append({{"kind", "social"}, {"action", "init"}, {"time", AnalyticsFile::Now()}});
}

}  // namespace engine
