#pragma once

#include "engine/assets/Templates.h"
#include "game/hazards/BonusType.h"

// The builders behind the template names that RegisterTemplates lists: each makes the root with its
// children and components, wired, and returns the root.
namespace TemplateBuilders {

using Builder = engine::Templates::Builder;

// The crowd, the enemies and the arrows.
engine::GameObject& Leader(engine::World& world, engine::Transform* parent);
engine::GameObject& Archer(engine::World& world, engine::Transform* parent);
engine::GameObject& Enemy(engine::World& world, engine::Transform* parent);
engine::GameObject& Recruit(engine::World& world, engine::Transform* parent);
engine::GameObject& Arrow(engine::World& world, engine::Transform* parent);
engine::GameObject& HitEffect(engine::World& world, engine::Transform* parent);

// Gates, panels and traps. A bonus builder makes a bonus of the given type.
Builder Bonus(BonusType type);
engine::GameObject& Guillotine(engine::World& world, engine::Transform* parent);
engine::GameObject& Saw(engine::World& world, engine::Transform* parent);
engine::GameObject& Spikes(engine::World& world, engine::Transform* parent);

}  // namespace TemplateBuilders
