#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

// Named builders of object trees (the archer, the enemy, a gate...). A builder creates the root with
// its children and components and returns the root; World::Instantiate runs it with hooks held back.
class Templates {
public:
    using Builder = std::function<GameObject&(World&, Transform* parent)>;

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.contains(name); }
    std::vector<std::string> Names() const;
    // Throws std::out_of_range naming the template when it is unknown.
    GameObject& Build(const std::string& name, World& world, Transform* parent) const;

private:
    std::map<std::string, Builder> builders_;
};

}  // namespace engine
