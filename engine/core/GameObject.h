#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A named node of the scene with a transform and components. Owned by its World; create and destroy
// through it. The world is also its host: what the object and its components need of their owner.
class GameObject : public Object {
public:
    GameObject(World& world, ObjectHost& host, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Showing runs OnEnable of the components (and of active children) inside the call.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        return found;
    }

    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitTree(includeInactive, [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
        });
        return found;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        VisitTree(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) found.push_back(t);
        });
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth first; inactive branches only when asked.
    template <class F>
    void VisitTree(bool includeInactive, F&& visit) {
        if (!includeInactive && !activeInHierarchy()) return;
        visit(*this);
        for (Transform* child : transform_.children()) child->gameObject().VisitTree(includeInactive, visit);
    }

private:
    friend class World;
    friend class Component;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    // Brings the components in line with activeInHierarchy (OnCreate, OnEnable or OnDisable).
    void RefreshLiveness();
    void RefreshLivenessTree();

    World& world_;
    ObjectHost& host_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;  // kept across scene loads
};

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

}  // namespace engine
