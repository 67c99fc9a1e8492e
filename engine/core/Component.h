#pragma once

#include <functional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// Behaviour attached to a GameObject. The world calls the hooks:
// OnCreate once when the object first becomes active; OnEnable/OnDisable whenever the component
// becomes active-and-enabled or stops being so; OnStart once before the first OnUpdate; OnUpdate every
// frame; OnDestroy when it is destroyed; the contact hooks from physics; OnEdit only while a level is
// authored, never in play.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // std::logic_error naming the type when the component is on no object.
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Marked by World::Destroy; it goes, with its OnDestroy, at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    // The stored name of the type in level files: the class name without its namespace.
    virtual std::string TypeName() const;
    // Components with a lower order start first; ties go by creation order.
    virtual int ExecutionOrder() const { return 0; }
    // The fields kept in level files, listed once for reading and writing.
    virtual void StoredFields(FieldVisitor&) {}

    // Delayed calls by name, on game time: they pause while the time scale is 0.
    void Schedule(const std::string& name, float seconds, std::function<void()> call);
    void CancelScheduled(const std::string& name);
    void CancelAllScheduled();
    bool IsScheduled(const std::string& name) const;

    template <class T>
    T* GetComponent() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // This one does nothing, and the world stops calling it once it has run.
    virtual void OnUpdate() { updates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnEdit() {}
    // A clip of this object's animator reached an event of that name.
    virtual void OnAnimationEvent(const std::string& /*name*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject& RequireObject(const char* needs) const;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not since
    bool destroyed_ = false;
    bool updates_ = true;  // until Component's own OnUpdate runs
};

}  // namespace engine
