/*
 * Gives each object a life token that expires when the object is destroyed.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : life_(std::make_shared<char>(0)) {}

Object::~Object() = default;

}  // namespace engine
