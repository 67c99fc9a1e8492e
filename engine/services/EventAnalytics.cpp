/*
 * Defines the interface's virtual destructor out of line, beside no other code.
 */
#include "engine/services/EventAnalytics.h"

namespace engine {

IEventAnalytics::~IEventAnalytics() = default;

}  // namespace engine
