#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"
#include "engine/world/DrawRegistry.h"
#include "engine/world/WorldContext.h"

namespace engine {

struct WorldSetup {
    std::unique_ptr<StoreBackend> store;  // memory when empty
    Services services;                    // local defaults when empty
    std::filesystem::path assetRoot;      // folder that holds levels/ and the other asset folders

    // The device's settings (sound on or off), apart from the game's store and its keys; memory when
    // empty.
    std::unique_ptr<StoreBackend> settings;
};

// Owns every object, the clock, the delayed calls, the scenes and the per-device facilities, and runs
// the frame. The same loop runs in the window, in the browser and in tests.
class World final : private ObjectHost {
public:
    explicit World(WorldSetup setup = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Objects. Created objects are active and belong to the current scene.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Removed at the end of the frame, children with it; references read empty from then on.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // The first active-and-enabled component of type T, in creation order of the objects.
    template <class T>
    T* FindFirstActive() const {
        for (auto& o : objects_) {
            if (o->destroyed_ || !o->activeInHierarchy()) continue;
            for (auto& c : o->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled_ && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        }
        return found;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Moves on whenever objects are removed, so that plain pointers kept for speed are checked again then
    // only.
    uint32_t removals() const { return removals_; }
    // What the renderer draws, kept as components come and go.
    const DrawRegistry& drawables() const { return drawables_; }

    // Templates: object trees built by code, instantiated with their hooks run once the tree is whole.
    Templates& templates() { return templates_; }
    GameObject& Instantiate(const std::string& templateName, Transform* parent = nullptr);
    // Runs `build` with hooks held back, then runs OnCreate/OnEnable for everything it made, so that
    // fields set while building are in place before any hook sees them. Nests.
    template <class F>
    decltype(auto) Construct(F&& build) {
        ConstructionScope scope(*this);
        return build();
    }

    // Scenes by name. LoadScene takes effect at the end of the frame: every object not kept across
    // loads is destroyed, game time restarts at 0 and the scene's builder runs.
    void RegisterScene(const std::string& name, std::function<void(World&)> builder);
    void LoadScene(const std::string& name);
    bool HasScene(const std::string& name) const { return scenes_.contains(name); }
    const std::string& SceneName() const { return sceneName_; }

    // One frame: time, starts, physics, updates, delayed calls, tweens, animators, end of frame.
    void Frame(float unscaledDeltaTime);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    KeyValueStore& store() { return *store_; }
    KeyValueStore& settings() { return *settings_; }
    Services& services() { return services_; }
    Assets& assets() { return assets_; }
    Tweens& tweens() { return tweens_; }
    PhysicsWorld& physics() { return physics_; }
    Animation& animation() { return animation_; }
    // Silent until the app sets a real backend (audio().SetBackend).
    Audio& audio() { return audio_; }
    UISystem& ui() { return ui_; }
    // Seeded from the clock unless the app seeds it (--seed).
    Random& random() { return random_; }
    // What the game and the curve library keep per world: the current instance of each kind of
    // component, game-wide notifications, the mesh thread. Readers of a const world may make a slot.
    WorldContext& context() const { return context_; }

    // While editing (the authoring step), OnEdit hooks may run and nothing plays.
    bool IsEditing() const { return editing_; }
    void SetEditing(bool editing) { editing_ = editing; }

private:
    struct ConstructionScope {
        explicit ConstructionScope(World& w);
        ~ConstructionScope();
        World& world;
    };
    struct ScheduledCall {
        Ref<Component> owner;
        std::string name;
        float due;
        long order;
        std::function<void()> call;
        bool cancelled = false;
    };

    // What its objects and components ask of it.
    int NextInstanceId() override { return nextInstanceId_++; }
    // A component joined an object: it waits for its start and, if it is drawn, is listed.
    void ComponentAdded(Component& component) override;
    // A component that became active-and-enabled may be due its start.
    void ComponentShown(Component& component, bool shown) override;
    bool HoldBack(GameObject& object) override;
    void Schedule(Component& owner, const std::string& name, float seconds,
                  std::function<void()> call) override;
    void CancelScheduled(const Component& owner, const std::string* name) override;
    bool IsScheduled(const Component& owner, const std::string& name) const override;

    void RunStarts();
    void RunUpdates();
    void RunScheduled();
    void EndOfFrame();
    void DestroyMarked();
    void DestroyAll(bool keepPersistent);
    void Unschedule(const std::function<bool(const ScheduledCall&)>& which);
    bool HooksHeld() const { return constructionDepth_ > 0; }

    // First, so that it goes last: what the objects' OnDestroy hooks reach stays until they have run.
    mutable WorldContext context_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> heldBack_;  // made while hooks are held back
    // Shown since the last starts and not started then, maybe more than once: nothing else can be due.
    std::vector<Ref<Component>> shownUnstarted_;
    // The started components that may update, in creation order, until destroyed; one whose OnUpdate turns
    // out to be Component's own leaves the list.
    std::vector<Component*> updating_;
    DrawRegistry drawables_;
    std::vector<std::shared_ptr<ScheduledCall>> scheduled_;
    long scheduleOrder_ = 0;
    int nextInstanceId_ = 1;
    uint32_t removals_ = 0;
    int constructionDepth_ = 0;
    bool pendingDestroy_ = false;

    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string sceneName_;
    std::string requestedScene_;

    Time time_;
    Input input_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<KeyValueStore> settings_;
    Services services_;
    Assets assets_;
    Templates templates_;
    Tweens tweens_;
    PhysicsWorld physics_;
    Animation animation_;
    Audio audio_;
    UISystem ui_;
    Random random_;
    bool editing_ = false;
};

}  // namespace engine
