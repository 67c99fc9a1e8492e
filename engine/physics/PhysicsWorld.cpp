#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

uint64_t PairKey(const Collider& a, const Collider& b) {
    return static_cast<uint64_t>(static_cast<uint32_t>(a.GetInstanceID())) << 32 |
           static_cast<uint32_t>(b.GetInstanceID());
}

// Whether a component still hears contacts: enabled on an active object that is not being destroyed.
bool Hears(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().IsDestroyed();
}

bool InMask(int layer, int layerMask) {
    return (static_cast<uint32_t>(layerMask) >> layer & 1u) != 0;
}

// A float's bits as an unsigned number in the float's order (-0 just below +0).
uint32_t OrderedBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// Sorts by an unsigned key, eight bits at a time from the lowest, passing over the bytes all keys share;
// keys that are equal keep their order.
template <class T, class Key>
void RadixSort(std::vector<T>& items, std::vector<T>& scratch, Key key) {
    using Bits = decltype(key(items.front()));
    scratch.resize(items.size());
    for (unsigned shift = 0; shift < 8 * sizeof(Bits); shift += 8) {
        size_t starts[257] = {};
        for (const T& item : items) ++starts[(key(item) >> shift & 0xFFu) + 1];
        if (std::find(starts + 1, starts + 257, items.size()) != starts + 257) continue;
        for (int b = 1; b < 257; ++b) starts[b] += starts[b - 1];
        for (const T& item : items) scratch[starts[key(item) >> shift & 0xFFu]++] = item;
        items.swap(scratch);
    }
}

struct RaySpan {
    float enter, leave;
};

// The part of the ray within [0, limit] that runs inside the box, if any.
std::optional<RaySpan> RayThroughBox(const Vector3& origin, const Vector3& direction, const Bounds& box,
                                     float limit) {
    RaySpan span{0, limit};
    Vector3 min = box.Min(), max = box.Max();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return std::nullopt;
            continue;
        }
        float t0 = (min[axis] - origin[axis]) / direction[axis];
        float t1 = (max[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        span.enter = std::max(span.enter, t0);
        span.leave = std::min(span.leave, t1);
        if (span.enter > span.leave) return std::nullopt;
    }
    return span;
}

// Moves along the ray by safe steps: each one stops at the plane that separates the ray's point from the
// shape, so it never passes the surface.
std::optional<RaycastHit> RayConvex(const Vector3& origin, const Vector3& direction, const Convex& shape,
                                    float limit) {
    float t = 0;
    for (int iteration = 0; iteration < 32; ++iteration) {
        ConvexGap gap = ConvexClosest(Convex::Sphere(origin + direction * t, 0), shape);
        if (gap.distance <= Mathf::EPSILON) {
            if (iteration == 0) return std::nullopt;  // starts inside
            return RaycastHit{nullptr, origin + direction * t, gap.normal, t};
        }
        float approach = -Vector3::Dot(direction, gap.normal);
        if (approach <= 0) return std::nullopt;  // heading away from the shape
        t += gap.distance / approach;
        if (t > limit) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RaycastHit> RayTriangle(const Vector3& origin, const Vector3& direction, const Convex& triangle,
                                      float limit) {
    Vector3 a = triangle.points[0], e1 = triangle.points[1] - a, e2 = triangle.points[2] - a;
    Vector3 p = Vector3::Cross(direction, e2);
    float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    Vector3 s = origin - a;
    float u = Vector3::Dot(s, p) / det;
    if (u < 0 || u > 1) return std::nullopt;
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(direction, q) / det;
    if (v < 0 || u + v > 1) return std::nullopt;
    float t = Vector3::Dot(e2, q) / det;
    if (t < 0 || t > limit) return std::nullopt;
    Vector3 normal = Vector3::Cross(e1, e2).Normalized();
    if (Vector3::Dot(normal, direction) > 0) normal = -normal;
    return RaycastHit{nullptr, origin + direction * t, normal, t};
}

}  // namespace

void PhysicsWorld::CheckLayer(int layer, const char* operation) {
    if (layer < 0 || layer >= LAYER_COUNT)
        throw std::invalid_argument(std::string("PhysicsWorld::") + operation + ": layer " +
                                    std::to_string(layer) + " is outside 0..31");
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    CheckLayer(layerA, "IgnoreLayerCollision");
    CheckLayer(layerB, "IgnoreLayerCollision");
    if (ignore) {
        ignored_[layerA] |= 1u << layerB;
        ignored_[layerB] |= 1u << layerA;
    } else {
        ignored_[layerA] &= ~(1u << layerB);
        ignored_[layerB] &= ~(1u << layerA);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    CheckLayer(layerA, "GetIgnoreLayerCollision");
    CheckLayer(layerB, "GetIgnoreLayerCollision");
    return (ignored_[layerA] >> layerB & 1u) != 0;
}

void PhysicsWorld::Register(Collider& collider) {
    collider.registryIndex_ = static_cast<int>(colliders_.size());
    collider.hasPreviousPosition_ = false;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    int index = collider.registryIndex_;
    if (index < 0) return;
    colliders_[index] = colliders_.back();
    colliders_[index]->registryIndex_ = index;
    colliders_.pop_back();
    collider.registryIndex_ = -1;

    // Taken out before any hook runs, since an exit hook may disable more colliders.
    std::vector<Event> exits;
    std::erase_if(contacts_, [&](const Contact& c) {
        if (c.a != &collider && c.b != &collider) return false;
        if (c.trigger && c.entered) exits.push_back(Event{Event::Kind::TriggerExit, c.key, c.a, c.b, {}, {}});
        return true;
    });
    for (const Event& e : exits) Raise(e);
}

void PhysicsWorld::Register(Rigidbody& body) {
    ++bodiesVersion_;
    body.registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    int index = body.registryIndex_;
    if (index < 0) return;
    ++bodiesVersion_;
    bodies_[index] = bodies_.back();
    bodies_[index]->registryIndex_ = index;
    bodies_.pop_back();
    body.registryIndex_ = -1;
}

void PhysicsWorld::Step(World&, float dt) {
    Integrate(dt);
    BuildProxies();
    FindPairs();
    for (const Proxy& p : proxies_) {
        p.collider->previousPosition_ = p.position;
        p.collider->hasPreviousPosition_ = true;
    }

    // Found pairs are taken by key, and the contacts are sorted by key: one merge of the two gives the
    // contacts kept, the new ones and the ended ones, and events come in the same order every run.
    previous_.swap(contacts_);
    contacts_.clear();
    events_.clear();
    enters_.clear();
    auto ended = [&](const Contact& c) {
        if (c.trigger && c.entered)
            events_.push_back(Event{Event::Kind::TriggerExit, c.key, c.a, c.b, {}, {}});
    };
    auto old = previous_.begin();
    for (const FoundKey& k : foundOrder_) {
        const Found& f = found_[k.found];
        for (; old != previous_.end() && old->key < f.key; ++old) ended(*old);
        if (old != previous_.end() && old->key == f.key) {
            const Contact& kept = *old++;
            if (kept.trigger == f.trigger) {
                contacts_.push_back(kept);
                contacts_.back().triangle = f.triangle;
                continue;
            }
            ended(kept);
        }
        contacts_.push_back(Contact{f.key, f.a, f.b, f.trigger, false, f.triangle});
        Event::Kind kind = f.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter;
        enters_.push_back(Event{kind, f.key, f.a, f.b, f.point, f.normal});
    }
    for (; old != previous_.end(); ++old) ended(*old);
    previous_.clear();
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    Dispatch();
}

void PhysicsWorld::Integrate(float dt) {
    for (Rigidbody* body : bodies_) {
        Vector3 acceleration = body->pendingAcceleration_ + (body->useGravity ? gravity : Vector3::zero());
        Vector3 change = body->pendingVelocityChange_;
        body->pendingAcceleration_ = body->pendingVelocityChange_ = Vector3::zero();
        if (body->isKinematic) continue;
        // Semi-implicit Euler: the new velocity moves the body.
        body->velocity += change + acceleration * dt;
        body->transform().SetPosition(body->transform().position() + body->velocity * dt);
    }
}

void PhysicsWorld::BuildProxies() {
    proxies_.clear();
    proxies_.reserve(colliders_.size());
    for (Collider* c : colliders_) {
        const std::optional<Convex>& shape = c->WorldConvex();
        Proxy p{c,  BodyOf(*c), shape ? &*shape : nullptr, c->transform().TransformPoint(c->center),
                {}, {},         c->gameObject().layer(),   {},
                {}};
        if (c->hasPreviousPosition_) p.displacement = p.position - c->previousPosition_;
        if (p.shape) {
            p.swept = p.shape->SweepLeavesAsIs(-p.displacement) ? c->shapeBounds_
                                                                : p.shape->Swept(-p.displacement).bounds();
        } else {
            p.swept = c->bounds();
            p.swept.Encapsulate(Bounds{p.swept.center - p.displacement, p.swept.extents});
        }
        p.min = p.swept.Min();
        p.max = p.swept.Max();
        proxies_.push_back(p);
    }
}

void PhysicsWorld::FindPairs() {
    // Sort and sweep along the axis on which the boxes spread most.
    Vector3 mean, spread;
    for (const Proxy& p : proxies_) mean += p.swept.center;
    if (!proxies_.empty()) mean /= static_cast<float>(proxies_.size());
    for (const Proxy& p : proxies_) {
        Vector3 d = p.swept.center - mean;
        spread += Vector3::Scale(d, d);
    }
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);

    // The sort sees only the boxes' starts, in the proxies' order, so equal starts come out in one
    // order every run.
    auto fill = [&] {
        sweep_.clear();
        for (size_t i = 0; i < proxies_.size(); ++i)
            sweep_.push_back(SweepEntry{proxies_[i].min[axis], static_cast<int>(i)});
    };
    fill();
    RadixSort(sweep_, sweepScratch_, [](const SweepEntry& e) { return OrderedBits(e.min); });
    // Starts all different leave one order; equal ones (or a NaN) are left as the comparison sort leaves
    // them, since which of two colliders is swept against the other shows in the last bits of a contact.
    for (size_t i = 1; i < sweep_.size(); ++i)
        if (!(sweep_[i - 1].min < sweep_[i].min)) {
            fill();
            std::sort(sweep_.begin(), sweep_.end(),
                      [](const SweepEntry& a, const SweepEntry& b) { return a.min < b.min; });
            break;
        }

    contactKeys_.clear();
    for (const Contact& c : contacts_) contactKeys_.push_back(c.key);
    found_.clear();
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const Proxy& a = proxies_[sweep_[i].proxy];
        float end = a.max[axis];
        for (size_t j = i + 1; j < sweep_.size() && sweep_[j].min <= end; ++j) {
            const Proxy& b = proxies_[sweep_[j].proxy];
            if (!(a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
                  a.min.z <= b.max.z && b.min.z <= a.max.z))
                continue;
            if (ignored_[a.layer] >> b.layer & 1u) continue;
            if (!a.body && !b.body) continue;
            if (a.body == b.body) continue;  // the parts of one body never meet each other
            if (!a.shape && !b.shape) continue;
            if (std::optional<Found> f = Narrow(a, b)) found_.push_back(*f);
        }
    }
    foundOrder_.clear();
    for (size_t i = 0; i < found_.size(); ++i)
        foundOrder_.push_back(FoundKey{found_[i].key, static_cast<int>(i)});
    RadixSort(foundOrder_, foundScratch_, [](const FoundKey& k) { return k.key; });
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    uint32_t hierarchy = c.transform().hierarchyVersion();
    if (!c.bodyKnown_ || c.bodyBodiesVersion_ != bodiesVersion_ || c.bodyHierarchyVersion_ != hierarchy) {
        c.body_ = c.attachedRigidbody();
        c.bodyKnown_ = true;
        c.bodyBodiesVersion_ = bodiesVersion_;
        c.bodyHierarchyVersion_ = hierarchy;
    }
    return c.body_;
}

std::optional<PhysicsWorld::Found> PhysicsWorld::Narrow(const Proxy& a, const Proxy& b) const {
    Collider* first = a.collider;
    Collider* second = b.collider;
    if (first->GetInstanceID() > second->GetInstanceID()) std::swap(first, second);
    Found f{
        PairKey(*first, *second), first, second, a.collider->isTrigger || b.collider->isTrigger, {}, {}, -1};

    // Sweep the shape of one side by the motion relative to the other: two moving colliders meet when
    // they were at the same place at the same moment of the step.
    Vector3 relative = a.displacement - b.displacement;
    std::optional<ConvexGap> gap;
    if (a.shape && b.shape) {
        // Where they touch matters only to the enter event of a new collision; a trigger's events and a
        // contact that goes on need to know whether they touch, which is often known sooner.
        Convex swept = a.shape->Swept(-relative);
        if (f.trigger || GoesOn(f)) {
            if (ConvexTouch(swept, *b.shape)) return f;
            return std::nullopt;
        }
        ConvexGap g = ConvexClosest(swept, *b.shape);
        if (g.distance <= Mathf::EPSILON) gap = g;
    } else {
        // A contact that goes on raises nothing, so where it touches does not matter: the triangle that
        // touched last time answers for most.
        const Proxy& mesh = a.shape ? b : a;
        Convex shape = a.shape ? a.shape->Swept(-relative) : b.shape->Swept(relative);
        const auto& surface = static_cast<const MeshCollider&>(*mesh.collider);
        const Contact* going = GoesOn(f);
        if (going && going->triangle >= 0) {
            f.triangle = going->triangle;
            if (surface.Touches(shape, f.triangle)) return f;
            return std::nullopt;
        }
        gap = surface.Touch(shape, f.triangle);
        if (gap && !a.shape) {
            std::swap(gap->pointOnA, gap->pointOnB);
            gap->normal = -gap->normal;
        }
    }
    if (!gap) return std::nullopt;

    f.point = (gap->pointOnA + gap->pointOnB) * 0.5f;
    f.normal = f.a == a.collider ? gap->normal : -gap->normal;
    return f;
}

void PhysicsWorld::Dispatch() {
    for (const Event& e : events_) {
        if (e.kind != Event::Kind::TriggerExit) {
            // A hook earlier in this pass may have ended the contact or destroyed a side; such a
            // contact enters never, and so never exits either.
            Contact* contact = FindContact(e.key);
            if (!contact || contact->entered || !Hears(*e.a) || !Hears(*e.b)) continue;
            contact->entered = true;
        }
        Raise(e);
    }
}

const PhysicsWorld::Contact* PhysicsWorld::GoesOn(const Found& f) const {
    auto it = std::lower_bound(contactKeys_.begin(), contactKeys_.end(), f.key);
    if (it == contactKeys_.end() || *it != f.key) return nullptr;
    const Contact& going = contacts_[it - contactKeys_.begin()];
    return going.trigger == f.trigger ? &going : nullptr;
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(uint64_t key) {
    return const_cast<Contact*>(std::as_const(*this).FindContact(key));
}

const PhysicsWorld::Contact* PhysicsWorld::FindContact(uint64_t key) const {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::Raise(const Event& e) {
    auto deliver = [&](Collider& self, Collider& other, const Vector3& normal) {
        // The collider's object, and the body's object when the collider is on a child of it.
        size_t first = receivers_.size();
        for (const auto& c : self.gameObject().components()) receivers_.emplace_back(c.get());
        if (Rigidbody* body = BodyOf(self); body && &body->gameObject() != &self.gameObject())
            for (const auto& c : body->gameObject().components()) receivers_.emplace_back(c.get());
        size_t last = receivers_.size();
        for (size_t i = first; i < last; ++i) {
            Component* c = receivers_[i].Get();
            if (!c || !Hears(*c)) continue;
            switch (e.kind) {
                case Event::Kind::TriggerEnter:
                    RunHook(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                    break;
                case Event::Kind::TriggerExit:
                    RunHook(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                    break;
                case Event::Kind::CollisionEnter: {
                    Collision collision{other, e.point, normal};
                    RunHook(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                    break;
                }
            }
        }
        receivers_.resize(first);
    };
    deliver(*e.a, *e.b, e.normal);
    deliver(*e.b, *e.a, -e.normal);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask) const {
    Vector3 unit = direction.Normalized();
    if (unit == Vector3::zero())
        throw std::invalid_argument("PhysicsWorld::Raycast: the direction is (nearly) zero");
    std::optional<RaycastHit> nearest;
    for (Collider* c : colliders_) {
        if (!InMask(c->gameObject().layer(), layerMask)) continue;
        float limit = nearest ? nearest->distance : maxDistance;
        std::optional<RaySpan> span = RayThroughBox(origin, unit, c->bounds(), limit);
        if (!span) continue;
        std::optional<RaycastHit> hit;
        if (const std::optional<Convex>& shape = c->WorldConvex()) {
            hit = RayConvex(origin, unit, *shape, limit);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            // Only the part of the ray inside the mesh's box, so an endless ray gives a finite query.
            const TriangleTree& tree = mesh->Triangles();
            Bounds box{origin + unit * span->enter, Vector3::zero()};
            box.Encapsulate(origin + unit * span->leave);
            box.Expand(0.01f);  // a flat mesh has a flat box, which rounding could miss
            tree.Query(box, [&](int t) {
                std::optional<RaycastHit> h =
                    RayTriangle(origin, unit, tree.Triangle(t), hit ? hit->distance : limit);
                if (h) hit = h;
                return true;
            });
        }
        if (hit) {
            hit->collider = c;
            nearest = hit;
        }
    }
    return nearest;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask) const {
    if (!(radius >= 0))
        throw std::invalid_argument("PhysicsWorld::OverlapSphere: radius must not be negative, got " +
                                    std::to_string(radius));
    Convex ball = Convex::Sphere(center, radius);
    Bounds box = ball.bounds();
    std::vector<Collider*> touching;
    for (Collider* c : colliders_)
        if (InMask(c->gameObject().layer(), layerMask) && box.Intersects(c->bounds()) && c->Touch(ball))
            touching.push_back(c);
    std::sort(touching.begin(), touching.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return touching;
}

}  // namespace engine
