/*
 * Builds the three local services behind their interfaces, each with its own copy of the path, so
 * all append to one file.
 */
#include "engine/services/Services.h"

#include "engine/services/LocalServices.h"

namespace engine {

Services Services::Local(std::optional<std::filesystem::path> analyticsFile) {
    return {std::make_unique<LocalProgressionAnalytics>(analyticsFile),
            std::make_unique<LocalEventAnalytics>(analyticsFile),
            std::make_unique<LocalSocialNetwork>(analyticsFile)};
}

}  // namespace engine
