#pragma once

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldImage.h"
#include "engine/ui/WorldText.h"

namespace engine {

// The components a frame draws (renderers, lines, cameras, widgets and the labels in the world), listed by
// the world as components are added and destroyed, so that drawing a frame scans none of the other objects.
// Each list keeps the order a scan of the objects finds them in: objects by creation, then each object's
// components as they were added. Components of inactive or disabled objects stay listed: readers check
// Shown (or what else they need) as they go.
class DrawRegistry {
public:
    template <class T>
    const std::vector<T*>& all() const {
        return std::get<std::vector<T*>>(lists_);
    }

    // As World::FindAll sees it, and enabled.
    static bool Shown(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().IsDestroyed(); }

private:
    friend class World;

    void Add(Component& component) {
        std::apply([&](auto&... list) { (Insert(list, component), ...); }, lists_);
    }
    template <class Pred>
    void RemoveIf(Pred&& gone) {
        std::apply([&](auto&... list) { (std::erase_if(list, gone), ...); }, lists_);
    }

    template <class T>
    static void Insert(std::vector<T*>& list, Component& component) {
        T* t = dynamic_cast<T*>(&component);
        if (!t) return;
        // Mostly at the end: a component added to an older object goes before the newer objects' ones.
        auto order = [](const Component* c) {
            return std::pair(c->gameObject().GetInstanceID(), c->GetInstanceID());
        };
        auto at = std::upper_bound(list.begin(), list.end(), t,
                                   [&](const T* a, const T* b) { return order(a) < order(b); });
        list.insert(at, t);
    }

    std::tuple<std::vector<MeshRenderer*>, std::vector<LineRenderer*>, std::vector<Camera*>,
               std::vector<UIRect*>, std::vector<WorldImage*>, std::vector<WorldText*>>
        lists_;
};

}  // namespace engine
