/*
 * Links a component to the object it sits on and, through that object, to the world. The
 * transform, the world and the named delayed calls are reached by way of RequireObject, which
 * raises std::logic_error for a component on no object. A change of the enabled flag is passed to
 * the object, which runs the hooks that follow from it.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return RequireObject("its transform").transform();
}

World& Component::world() const {
    return RequireObject("its world").world();
}

GameObject& Component::RequireObject(const char* needs) const {
    // A component made on its own (a tool reading stored data) has neither.
    if (!gameObject_)
        throw std::logic_error(TypeName() + ": " + needs + " is asked for, but it is on no object");
    return *gameObject_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored first because RefreshLiveness reads it to choose between OnEnable and
    // OnDisable.
    gameObject_->RefreshLiveness();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

std::string Component::TypeName() const {
    // typeid on *this gives the most derived type, so a subclass gets its own name without an
    // override: game::Door is cut to Door.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 ? demangled.get() : mangled;
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::Schedule(const std::string& name, float seconds, std::function<void()> call) {
    RequireObject("its world").host_.Schedule(*this, name, seconds, std::move(call));
}

void Component::CancelScheduled(const std::string& name) {
    RequireObject("its world").host_.CancelScheduled(*this, &name);
}

void Component::CancelAllScheduled() {
    RequireObject("its world").host_.CancelScheduled(*this, nullptr);
}

bool Component::IsScheduled(const std::string& name) const {
    return RequireObject("its world").host_.IsScheduled(*this, name);
}

}  // namespace engine
