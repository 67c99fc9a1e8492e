#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// What the pools of the level share: objects made hidden from a template under the pool's object,
// handed out in creation order while inactive. A pool never shrinks.
namespace Pool {

// Makes `count` more objects, hidden from the start so that none of their hooks run before they are
// first handed out and shown.
void Fill(engine::GameObject& owner, const std::string& templateName, int count,
          std::vector<engine::Ref<engine::GameObject>>& objects);

// The first inactive object, or a new one made the same way when every object is in use.
engine::GameObject& Take(engine::GameObject& owner, const std::string& templateName,
                         std::vector<engine::Ref<engine::GameObject>>& objects);

}  // namespace Pool
