#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

// "Start", "Complete" or "Fail".
std::string_view ToString(ProgressionStatus status);

// Level progression reports (level started, completed, failed).
class IProgressionAnalytics {
public:
    virtual ~IProgressionAnalytics();
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& label) = 0;
};

}  // namespace engine
