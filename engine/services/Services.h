#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/services/EventAnalytics.h"
#include "engine/services/ProgressionAnalytics.h"
#include "engine/services/SocialNetwork.h"

namespace engine {

// The outside services the game reports to.
struct Services {
    std::unique_ptr<IProgressionAnalytics> progression;
    std::unique_ptr<IEventAnalytics> events;
    std::unique_ptr<ISocialNetwork> social;

    // The local defaults, all appending to `analyticsFile` when it is given.
    static Services Local(std::optional<std::filesystem::path> analyticsFile);
};

}  // namespace engine
