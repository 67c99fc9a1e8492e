/*
 * Keeps builders by name in a sorted map and runs them on request.
 */
#include "engine/assets/Templates.h"

#include <stdexcept>

namespace engine {

// A name registered twice keeps the later builder.
void Templates::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> Templates::Names() const {
    std::vector<std::string> names;
    // Map order, so the names come out sorted.
    for (auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

GameObject& Templates::Build(const std::string& name, World& world, Transform* parent) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) throw std::out_of_range("unknown template '" + name + "'");
    return it->second(world, parent);
}

}  // namespace engine
