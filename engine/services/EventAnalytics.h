#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<int, float, bool, std::string>;
// In the order they were given; reports keep that order.
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

// Named events with parameters, buffered by the service until SendEventsBuffer.
class IEventAnalytics {
public:
    virtual ~IEventAnalytics();
    virtual void ReportEvent(const std::string& name, const EventParameters& parameters) = 0;
    virtual void SendEventsBuffer() = 0;
};

}  // namespace engine
