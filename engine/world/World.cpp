/*
 * Runs the frame loop over the objects it owns and decides when their hooks run. Frame advances
 * the clock, starts newly shown components, resolves the pointer and steps physics, then runs
 * updates, delayed calls, tweens and animation. Destroy and LoadScene leave a mark or a name
 * during the frame, and EndOfFrame acts on it, so that objects stay in memory while the steps walk
 * over them. Objects built inside a ConstructionScope wait in heldBack_ until the outermost scope
 * closes.
 */
#include "engine/world/World.h"

#include <algorithm>

#include "engine/core/Hook.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryStoreBackend.h"

namespace engine {

World::World(WorldSetup setup)
    : store_(std::make_unique<KeyValueStore>(setup.store ? std::move(setup.store)
                                                         : std::make_unique<MemoryStoreBackend>())),
      settings_(std::make_unique<KeyValueStore>(setup.settings ? std::move(setup.settings)
                                                               : std::make_unique<MemoryStoreBackend>())),
      services_(std::move(setup.services)),
      assets_(setup.assetRoot) {
    Services local = Services::Local(std::nullopt);
    // Filled one by one, so that a setup may bring some services and leave the rest local.
    if (!services_.progression) services_.progression = std::move(local.progression);
    if (!services_.events) services_.events = std::move(local.events);
    if (!services_.social) services_.social = std::move(local.social);
}

World::~World() {
    // Run every OnDisable/OnDestroy so that static subscriptions are dropped before the objects go.
    DestroyAll(false);
    tweens_.Clear();
}

World::ConstructionScope::ConstructionScope(World& w) : world(w) {
    ++world.constructionDepth_;
}

World::ConstructionScope::~ConstructionScope() {
    // An inner scope leaves its objects to the outermost one, whose tree is not whole yet.
    if (--world.constructionDepth_ > 0) return;
    // Hooks run in creation order once the whole tree is built. Refreshing may build more objects,
    // which refresh themselves since hooks are no longer held back.
    std::vector<GameObject*> held;
    // Emptied before the hooks run, so that a scope opened by a hook gathers its own objects in a
    // fresh list.
    held.swap(world.heldBack_);
    std::vector<Ref<GameObject>> refs(held.begin(), held.end());
    for (auto& ref : refs)
        if (GameObject* o = ref.Get()) o->RefreshLiveness();
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    ObjectHost& host = *this;
    objects_.push_back(std::make_unique<GameObject>(*this, host, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) object.transform().SetParent(parent, false);
    if (HooksHeld()) heldBack_.push_back(&object);
    return object;
}

void World::Destroy(GameObject& object) {
    // The mark hides the whole tree from Find and FindWithTag at once, while the memory stays
    // until the end of the frame.
    object.VisitTree(true, [](GameObject& o) { o.destroyed_ = true; });
    pendingDestroy_ = true;
}

void World::Destroy(Component& component) {
    component.destroyed_ = true;
    // The mark must be set first: if this is a MeshFilter, its renderers now look for another one
    // on the same object.
    drawables_.Destroying(component);
    pendingDestroy_ = true;
}

void World::DontDestroyOnLoad(GameObject& object) {
    // DestroyAll asks the root, so calling this on a child keeps its parents and siblings as well.
    object.transform().root().gameObject().persistent_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject& World::Instantiate(const std::string& templateName, Transform* parent) {
    return Construct([&]() -> GameObject& { return templates_.Build(templateName, *this, parent); });
}

void World::RegisterScene(const std::string& name, std::function<void(World&)> builder) {
    scenes_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    if (!scenes_.contains(name)) {
        Log::Error("LoadScene: no scene named '" + name + "'");
        return;
    }
    // A later call in the same frame replaces this request.
    requestedScene_ = name;
}

void World::Frame(float unscaledDeltaTime) {
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.deltaTime = unscaledDeltaTime * time_.timeScale;
    // With timeScale 0.5, a frame of 0.02 s adds 0.01 here and 0.02 to unscaledTime.
    time_.timeSinceLevelLoad += time_.deltaTime;
    time_.unscaledTime += unscaledDeltaTime;
    ++time_.frameCount;
    audio_.Update(unscaledDeltaTime);

    // Before the updates, so that OnStart comes ahead of a component's first OnUpdate.
    RunStarts();
    ui_.Update(*this);  // buttons take the pointer before the updates read it
    if (time_.deltaTime != 0) physics_.Step(*this, time_.deltaTime);  // frozen game time moves nothing
    RunUpdates();
    RunScheduled();
    tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    animation_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    EndOfFrame();
}

void World::ComponentAdded(Component& component) {
    drawables_.Add(component);
}

void World::ComponentShown(Component& component, bool shown) {
    drawables_.SetShown(component, shown);
    if (shown && !component.started_) shownUnstarted_.push_back(Ref<Component>(&component));
}

bool World::HoldBack(GameObject& object) {
    if (!HooksHeld()) return false;
    heldBack_.push_back(&object);
    return true;
}

void World::Schedule(Component& owner, const std::string& name, float seconds, std::function<void()> call) {
    // The due time is on the scaled clock, so a timeScale of 0 holds the call back. The running
    // order number settles ties in favour of the call scheduled first.
    scheduled_.push_back(std::make_shared<ScheduledCall>(ScheduledCall{Ref<Component>(&owner), name,
                                                                       time_.timeSinceLevelLoad + seconds,
                                                                       scheduleOrder_++, std::move(call)}));
}

void World::CancelScheduled(const Component& owner, const std::string* name) {
    // A null name cancels all calls of the owner.
    Unschedule([&](const ScheduledCall& c) { return c.owner.Get() == &owner && (!name || c.name == *name); });
}

bool World::IsScheduled(const Component& owner, const std::string& name) const {
    for (const auto& c : scheduled_)
        if (c->owner.Get() == &owner && c->name == name) return true;
    return false;
}

void World::RunStarts() {
    // A component is due its start once it is shown; one that OnStart shows is due in the same frame.
    while (!shownUnstarted_.empty()) {
        std::vector<Component*> ready;
        for (auto& ref : shownUnstarted_) {
            Component* c = ref.Get();
            // One hidden again before its start is dropped here; ComponentShown queues it anew
            // when it is next shown.
            if (c && !c->started_ && c->live_ && !c->destroyed_) ready.push_back(c);
        }
        // Cleared before the hooks run, so that what they show collects for the next round of the
        // loop.
        shownUnstarted_.clear();
        std::sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
            if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
            return a->GetInstanceID() < b->GetInstanceID();
        });
        // The sort falls back on the instance id, so repeats of a component are neighbours and
        // unique can drop them.
        ready.erase(std::unique(ready.begin(), ready.end()), ready.end());
        std::vector<Ref<Component>> refs(ready.begin(), ready.end());
        for (auto& ref : refs) {
            Component* c = ref.Get();
            // Checked again, because an earlier OnStart of this round may have hidden or destroyed
            // it.
            if (!c || c->started_ || !c->live_ || c->destroyed_) continue;
            // Set before the hook, so that hiding and showing the component inside OnStart does
            // not queue it again.
            c->started_ = true;
            // Kept by instance id alone: ExecutionOrder decides the order of starts, not of
            // updates.
            auto at = std::lower_bound(updating_.begin(), updating_.end(), c, [](Component* a, Component* b) {
                return a->GetInstanceID() < b->GetInstanceID();
            });
            updating_.insert(at, c);
            RunHook(*c, "OnStart", [&] { c->OnStart(); });
        }
    }
}

void World::RunUpdates() {
    // Only started components update; one made during this pass starts, and updates, next frame.
    size_t count = updating_.size();
    bool idle = false;
    for (size_t i = 0; i < count && i < updating_.size(); ++i) {
        Component& c = *updating_[i];
        // The object's mark is tested too, since destroying an object leaves its components
        // unmarked until DestroyMarked.
        if (c.live_ && !c.destroyed_ && !c.gameObject_->destroyed_) {
            RunHook(c, "OnUpdate", [&] { c.OnUpdate(); });
            idle = idle || !c.updates_;
        }
    }
    // Left until after the loop, as erasing inside it would shift the indexes and skip a
    // component.
    if (idle) std::erase_if(updating_, [](Component* c) { return !c->updates_; });
}

void World::RunScheduled() {
    float now = time_.timeSinceLevelLoad;
    // Sharing ownership keeps a call alive while it runs, after it has left scheduled_.
    std::vector<std::shared_ptr<ScheduledCall>> due;
    for (auto& call : scheduled_)
        if (call->due <= now) due.push_back(call);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a->due != b->due ? a->due < b->due : a->order < b->order; });
    // Each leaves the list before it runs, so that a call may schedule itself again; one cancelled
    // by an earlier call of this pass is skipped.
    for (auto& call : due) {
        if (call->cancelled) continue;
        std::erase(scheduled_, call);
        Component* owner = call->owner.Get();
        if (!owner || owner->destroyed_ || owner->gameObject().IsDestroyed()) continue;
        RunHook(*owner, call->name.c_str(), call->call);
    }
}

void World::Unschedule(const std::function<bool(const ScheduledCall&)>& which) {
    std::erase_if(scheduled_, [&](auto& call) {
        if (!which(*call)) return false;
        // The flag reaches calls that RunScheduled has already gathered, which erasing from the
        // list alone would not.
        call->cancelled = true;
        return true;
    });
}

void World::EndOfFrame() {
    // Pending removals are settled before a scene change, so their hooks run while the old scene's
    // clock and name still hold.
    if (pendingDestroy_) DestroyMarked();
    if (!requestedScene_.empty()) {
        std::string name;
        // Taken out before the builder runs, so that a LoadScene made while building stays
        // requested for the end of the next frame.
        name.swap(requestedScene_);
        DestroyAll(true);
        time_.timeSinceLevelLoad = 0;
        sceneName_ = name;
        // The clock is already back at 0, so delays scheduled by the new scene's hooks count from
        // there.
        Construct([&] { scenes_.at(name)(*this); });
    }
}

void World::DestroyMarked() {
    // Cleared first, so that a Destroy made by a hook sets it again and brings on another pass at
    // the end.
    pendingDestroy_ = false;
    // Hooks first, for every marked component, while the objects still exist.
    std::vector<Ref<GameObject>> marked;
    // By index: a hook may create objects or components.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!(c->destroyed_ || o->destroyed_)) continue;
            // Passes the object's mark on to the component, because the clean-up below looks at
            // the components' own marks.
            c->destroyed_ = true;
            if (c->live_) {
                // Cleared before the hook, as is created_ below, so that a further pass does not
                // run the same hook twice.
                c->live_ = false;
                ComponentShown(*c, false);
                RunHook(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->created_) {
                c->created_ = false;
                RunHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
        if (o->destroyed_) marked.push_back(Ref<GameObject>(o));
    }
    // Calls, updates and drawables must let go of marked components before the components are
    // freed, or their plain pointers would dangle.
    Unschedule([](const ScheduledCall& call) { return !call.owner || call.owner->destroyed_; });
    std::erase_if(updating_, [](Component* c) { return c->destroyed_; });
    drawables_.RemoveIf([](const Component* c) { return c->destroyed_; });
    for (auto& o : objects_) std::erase_if(o->components_, [](auto& c) { return c->destroyed_; });
    // Detached before being freed, so that a parent that stays does not keep a link to a removed
    // child.
    for (auto& ref : marked)
        if (GameObject* o = ref.Get()) o->transform().SetParent(nullptr, false);
    if (!marked.empty()) ++removals_;
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
    if (pendingDestroy_) DestroyMarked();  // a destroy hook destroyed more
}

void World::DestroyAll(bool keepPersistent) {
    for (auto& o : objects_) {
        // Persistence is read from the root, so a kept tree is kept whole.
        if (keepPersistent && o->transform().root().gameObject().persistent_) continue;
        o->destroyed_ = true;
    }
    DestroyMarked();
}

}  // namespace engine
