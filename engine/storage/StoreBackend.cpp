/*
 * Defines the interface's virtual destructor out of line, beside no other code.
 */
#include "engine/storage/StoreBackend.h"

namespace engine {

StoreBackend::~StoreBackend() = default;

}  // namespace engine
