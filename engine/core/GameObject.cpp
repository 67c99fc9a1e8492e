/*
 * Keeps an object's components in step with whether the object is shown. Attaching a component,
 * switching the object or enabling a component leads to RefreshLiveness, which compares the
 * created_ and live_ flags with the present state and runs the hooks still due. Since a hook may
 * call back into the same code, the flags are written before it runs and the active state is read
 * again after it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Hook.h"

namespace engine {

GameObject::GameObject(World& world, ObjectHost& host, std::string objectName)
    : name(std::move(objectName)), world_(world), host_(host), transform_(*this) {
    SetInstanceID(host_.NextInstanceId());
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshLivenessTree();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    component->SetInstanceID(host_.NextInstanceId());
    host_.ComponentAdded(*component);
    components_.push_back(std::move(component));
    // Comes after the push, since the refresh finds the new component only through the list.
    RefreshLiveness();
}

void GameObject::RefreshLiveness() {
    if (destroyed_) return;
    if (host_.HoldBack(*this)) return;
    bool active = activeInHierarchy();
    // By index: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The list holds pointers, so this reference survives the list growing during a hook.
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (active && !c.created_) {
            c.created_ = true;
            RunHook(c, "OnCreate", [&] { c.OnCreate(); });
            if (!activeInHierarchy()) return;  // the hook hid its own object
        }
        bool shouldLive = active && c.enabled_;
        if (shouldLive && !c.live_) {
            // Set before the hook: if OnEnable hides the object, the nested refresh sees a live
            // component and runs OnDisable.
            c.live_ = true;
            host_.ComponentShown(c, true);
            RunHook(c, "OnEnable", [&] { c.OnEnable(); });
        } else if (!shouldLive && c.live_) {
            c.live_ = false;
            host_.ComponentShown(c, false);
            RunHook(c, "OnDisable", [&] { c.OnDisable(); });
        }
        active = activeInHierarchy();
    }
}

void GameObject::RefreshLivenessTree() {
    RefreshLiveness();
    // Copy: a hook may reparent or create children.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject().RefreshLivenessTree();
}

}  // namespace engine
