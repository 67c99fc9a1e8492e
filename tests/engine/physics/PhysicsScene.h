#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/world/World.h"

namespace physics_test {

using namespace engine;

constexpr float STEP_60 = 1.0f / 60;
constexpr float STEP_30 = 1.0f / 30;

// Writes every contact hook it hears as "self Hook other@layer" into a journal that outlives the world.
class Journal : public Component {
public:
    explicit Journal(std::vector<std::string>& lines) : lines_(lines) {}
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.gameObject()); }
    void OnCollisionEnter(Collision& c) override {
        Note("CollisionEnter", c.gameObject());
        EXPECT_EQ(c.layer(), c.gameObject().layer());
        EXPECT_EQ(&c.gameObject(), &c.collider.gameObject());
    }

private:
    void Note(const char* hook, GameObject& other) {
        lines_.push_back(gameObject().name + " " + hook + " " + other.name + "@" +
                         std::to_string(other.layer()));
    }
    std::vector<std::string>& lines_;
};

// A world whose objects note their contacts in `journal`.
struct PhysicsScene {
    std::vector<std::string> journal;  // declared first: the world's end still runs hooks
    World world;

    GameObject& Object(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject& o = world.CreateGameObject(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        o.AddComponent<Journal>(journal);
        return o;
    }
    GameObject& Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
        GameObject& o = Object(name, position, layer);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o;
    }
    GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
        GameObject& o = Object(name, position, layer);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    GameObject& Trigger(const std::string& name, const Vector3& position, const Vector3& size,
                        int layer = 0) {
        GameObject& o = Box(name, position, size, layer);
        o.GetComponent<Collider>()->isTrigger = true;
        return o;
    }
    // A rigid body without gravity, so that it stays where the test puts it.
    static Rigidbody& Body(GameObject& o, bool kinematic = false) {
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.isKinematic = kinematic;
        return body;
    }
    void Frame(float dt = STEP_60) { world.Frame(dt); }
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        lines.swap(journal);
        return lines;
    }
};

// A flat 2 x 2 square in the local xz plane, centred on the origin, as two triangles.
inline void SetSquare(MeshCollider& collider) {
    collider.SetTriangles({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
}

}  // namespace physics_test
