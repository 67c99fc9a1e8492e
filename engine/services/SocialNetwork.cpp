/*
 * Defines the interface's virtual destructor out of line, beside no other code.
 */
#include "engine/services/SocialNetwork.h"

namespace engine {

ISocialNetwork::~ISocialNetwork() = default;

}  // namespace engine
