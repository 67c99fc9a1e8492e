#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Convex.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;  // of the surface hit, facing the ray
    float distance = 0;
};

// Contacts of one world. Each step moves the rigid bodies, finds the pairs of colliders that touch and
// raises trigger enter and exit (when one side is a trigger) or collision enter (when both are solid) on
// every component of both sides, with the other collider. A pair counts only when the layer matrix lets
// its layers meet and a rigid body carries at least one side (kinematic ones too).
//
// Colliders of one body never meet each other.
//
// A contact that ends because one side is disabled or hidden raises its trigger exit at once, from
// inside that change, and one whose side is destroyed when the object is removed at the end of the
// frame; so a zone that an object was standing in always hears it leave.
//
// Every collider is tested along the straight path its centre took since the last step (its shape
// swept by the motion relative to the other side), so a fast arrow cannot pass through a thin body
// between two steps. The path includes its start, so the step that carries a collider out of a zone
// still finds it touching and the next raises the exit. A collider's first step after it is enabled
// tests where it stands only: a pooled object shown somewhere new is not swept from where it was. A
// collider told it was Teleported is swept only from where it was put.
class PhysicsWorld {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int ALL_LAYERS = -1;

    Vector3 gravity{0, -9.81f, 0};

    // All pairs of layers meet until told otherwise. Layers are 0..31.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // One step: integrate the bodies over dt, find the contacts, then raise the events. Hooks may
    // destroy, hide or disable anything; a destroyed object raises and hears nothing further. The world
    // is the one whose colliders registered here; they are kept as they are enabled and disabled.
    void Step(World& world, float dt);

    // The nearest collider on the ray within maxDistance whose layer is in layerMask, triggers included.
    // Colliders the ray starts inside are not hit.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = Mathf::INF, int layerMask = ALL_LAYERS) const;
    // The colliders that touch the ball, in creation order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                         int layerMask = ALL_LAYERS) const;

    // Pairs touching since the last step (triggers and solids).
    int ContactCount() const { return static_cast<int>(contacts_.size()); }

private:
    friend class Collider;
    friend class Rigidbody;

    // A touching pair, by the instance ids of its colliders: a has the lower id.
    struct Contact {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        bool entered;  // its enter event has been raised
        int triangle;  // of the mesh side that touched, or -1
    };
    // One registered collider as it stands in this step.
    struct Proxy {
        Collider* collider;
        Rigidbody* body;
        const Convex* shape;   // the collider's world shape; none for a mesh
        Vector3 position;      // of the centre
        Vector3 displacement;  // of the centre since the last step
        Bounds swept;          // around the shape over the whole step
        int layer;
        Vector3 min, max;  // of `swept`
    };
    // A touching pair found this step; the normal points from b towards a.
    struct Found {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        Vector3 point, normal;
        int triangle;  // of the mesh side, or -1
    };
    struct Event {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        uint64_t key;
        Collider* a;
        Collider* b;
        Vector3 point, normal;  // the normal from b towards a
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    void Integrate(float dt);
    void BuildProxies();
    // Fills found_, and foundOrder_ with its indices by pair key.
    void FindPairs();
    std::optional<Found> Narrow(const Proxy& a, const Proxy& b) const;
    // The collider's rigid body, looked up again only after bodies or parents changed.
    Rigidbody* BodyOf(const Collider& collider) const;
    void Dispatch();
    void Raise(const Event& event);
    static void CheckLayer(int layer, const char* operation);

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    uint32_t bodiesVersion_ = 0;  // moves on whenever a body joins or leaves
    // The contact with `key`, or null.
    Contact* FindContact(uint64_t key);
    const Contact* FindContact(uint64_t key) const;
    // The contact that the found pair carries on (the same pair, trigger or not as before), or null.
    const Contact* GoesOn(const Found& found) const;

    std::vector<Contact> contacts_;       // sorted by key
    uint32_t ignored_[LAYER_COUNT] = {};  // bit b of ignored_[a]: layers a and b never meet

    // The step's working lists, kept so that their room is reused from step to step.
    struct SweepEntry {
        float min;  // of the proxy's box on the sweep axis
        int proxy;
    };
    struct FoundKey {
        uint64_t key;
        int found;
    };
    std::vector<Proxy> proxies_;
    std::vector<SweepEntry> sweep_, sweepScratch_;
    std::vector<Found> found_;
    std::vector<FoundKey> foundOrder_, foundScratch_;
    std::vector<uint64_t> contactKeys_;  // of contacts_, while the pairs are searched
    std::vector<Contact> previous_;
    std::vector<Event> events_, enters_;
    // The components that hear the events being raised: each Raise adds its own above those of the
    // Raise it runs inside (a hook may disable a collider, which raises an exit at once).
    std::vector<Ref<Component>> receivers_;
};

}  // namespace engine
