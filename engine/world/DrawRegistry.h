#pragma once

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldImage.h"
#include "engine/ui/WorldText.h"

namespace engine {

// The components a frame draws, listed by the world as they come and go, so that drawing a frame scans none
// of the other objects. Each list keeps the order a scan of the objects finds them in: objects by creation,
// then each object's components as they were added.
class DrawRegistry {
public:
    // Renderers, lines and the labels and icons in the world while they are shown (active and enabled, from
    // their OnEnable to their OnDisable): a frame draws no others, and a crowd's pools hold many hidden ones.
    template <class T>
    const std::vector<T*>& shown() const {
        return std::get<std::vector<T*>>(shown_);
    }
    // Cameras and widgets' rects while they exist, shown or not: the main camera is the tagged one even while
    // it is disabled, and a widget is laid out by its rect whether that is enabled or not.
    template <class T>
    const std::vector<T*>& all() const {
        return std::get<std::vector<T*>>(all_);
    }

    // As World::FindAll sees it, and enabled.
    static bool Shown(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().IsDestroyed(); }

private:
    friend class World;

    // Before the component is in its object's list.
    void Add(Component& component) {
        std::apply([&](auto&... list) { (Insert(list, component), ...); }, all_);
        GameObject& object = component.gameObject();
        if (auto* renderer = dynamic_cast<MeshRenderer*>(&component))
            renderer->filter_ = object.GetComponent<MeshFilter>();
        else if (auto* filter = dynamic_cast<MeshFilter*>(&component))
            for (MeshRenderer* r : object.GetComponents<MeshRenderer>())
                if (!r->filter_) r->filter_ = filter;
    }
    // Once the component is marked destroyed: renderers that drew it as their filter take the next one.
    void Destroying(Component& component) {
        if (!dynamic_cast<MeshFilter*>(&component)) return;
        GameObject& object = component.gameObject();
        for (MeshRenderer* r : object.GetComponents<MeshRenderer>())
            if (r->filter_ == &component) r->filter_ = object.GetComponent<MeshFilter>();
    }
    template <class Pred>
    void RemoveIf(Pred&& gone) {
        std::apply([&](auto&... list) { (std::erase_if(list, gone), ...); }, all_);
    }
    void SetShown(Component& component, bool shown) {
        std::apply([&](auto&... list) { ((shown ? Insert(list, component) : Erase(list, component)), ...); },
                   shown_);
    }

    static std::pair<int, int> Order(const Component* c) {
        return {c->gameObject().GetInstanceID(), c->GetInstanceID()};
    }
    template <class T>
    static auto Place(std::vector<T*>& list, const Component* c) {
        return std::lower_bound(list.begin(), list.end(), c,
                                [](const T* a, const Component* b) { return Order(a) < Order(b); });
    }
    // Mostly at the end: a component added to an older object goes before the newer objects' ones.
    template <class T>
    static void Insert(std::vector<T*>& list, Component& component) {
        if (T* t = dynamic_cast<T*>(&component)) list.insert(Place(list, t), t);
    }
    template <class T>
    static void Erase(std::vector<T*>& list, Component& component) {
        T* t = dynamic_cast<T*>(&component);
        if (!t) return;
        auto at = Place(list, t);
        if (at != list.end() && *at == t) list.erase(at);
    }

    std::tuple<std::vector<MeshRenderer*>, std::vector<LineRenderer*>, std::vector<WorldImage*>,
               std::vector<WorldText*>>
        shown_;
    std::tuple<std::vector<Camera*>, std::vector<UIRect*>> all_;
};

}  // namespace engine
