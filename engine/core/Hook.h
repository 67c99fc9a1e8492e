#pragma once

#include <exception>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Logs a failure that escaped a component's hook, naming the component, the hook and its object.
void ReportHookFailure(const Component& component, const char* hook, const std::exception& error);

// Runs one hook of a component. A failure in one component's hook is logged and the frame goes on, so
// one broken object never takes the world down with it.
template <class F>
void RunHook(Component& component, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        ReportHookFailure(component, hook, error);
    }
}

}  // namespace engine
