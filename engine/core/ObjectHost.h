#pragma once

#include <functional>
#include <string>

namespace engine {

class Component;
class GameObject;

// What objects and their components ask of whatever owns them (the World), so that the core does not
// depend on the layer above it.
class ObjectHost {
public:
    // Instance ids count up from 1 in the order objects and components join their host.
    virtual int NextInstanceId() = 0;
    // A component joined an object.
    virtual void ComponentAdded(Component& component) = 0;
    // A component became active-and-enabled (its OnEnable is about to run) or stopped being so.
    virtual void ComponentShown(Component& component, bool shown) = 0;
    // True while hooks are held back (a tree being built): the host refreshes the object later.
    virtual bool HoldBack(GameObject& object) = 0;

    // Delayed calls by name, on game time.
    virtual void Schedule(Component& owner, const std::string& name, float seconds,
                          std::function<void()> call) = 0;
    // The owner's calls of that name, or all of them for a null name.
    virtual void CancelScheduled(const Component& owner, const std::string* name) = 0;
    virtual bool IsScheduled(const Component& owner, const std::string& name) const = 0;

protected:
    ~ObjectHost() = default;
};

}  // namespace engine
