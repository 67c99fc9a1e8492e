#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/world/World.h"

// The components of one kind in a world, from their OnCreate to their OnDestroy, in the order the world's
// scans find them (objects by creation, then each object's components as they were added): what the bots
// read every step, without a scan of every object. The kind calls Join and Leave from those two hooks.
template <class T>
class Listed {
public:
    static void Join(T& component) {
        std::vector<T*>& list = Of(component.world());
        list.insert(std::upper_bound(list.begin(), list.end(), &component,
                                     [](const T* a, const T* b) { return Order(a) < Order(b); }),
                    &component);
    }
    static void Leave(T& component) { std::erase(Of(component.world()), &component); }

    // What World::FindAll<T>() finds: those on active objects, none marked for destruction.
    template <class F>
    static void ForEachActive(const engine::World& world, F&& visit) {
        for (T* component : Of(world)) {
            const engine::GameObject& object = component->gameObject();
            if (!component->IsDestroyed() && !object.IsDestroyed() && object.activeInHierarchy())
                visit(*component);
        }
    }

private:
    struct List {
        std::vector<T*> members;
    };
    static std::vector<T*>& Of(const engine::World& world) { return world.context().Get<List>().members; }
    static std::pair<int, int> Order(const T* c) {
        return {c->gameObject().GetInstanceID(), c->GetInstanceID()};
    }
};
