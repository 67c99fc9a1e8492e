/*
 * Logs a failed hook as one error, such as "Door.OnStart of 'gate' failed: " and the exception's
 * text.
 */
#include "engine/core/Hook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ReportHookFailure(const Component& component, const char* hook, const std::exception& error) {
    Log::Error(component.TypeName() + "." + hook + " of '" + component.gameObject().name + "' failed: " + error.what());
}

}  // namespace engine
