/*
 * Maps each status to the fixed text used in logs and analytics lines.
 */
#include "engine/services/ProgressionAnalytics.h"

namespace engine {

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

IProgressionAnalytics::~IProgressionAnalytics() = default;

}  // namespace engine
