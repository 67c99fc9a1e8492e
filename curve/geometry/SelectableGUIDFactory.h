#pragma once

#include <unordered_map>

#include "curve/geometry/SelectableGUID.h"
#include "engine/core/Fields.h"

namespace Marrowby::Quillon {

// Issues the identifiers of one curve component, counting up from 1, and remembers which object
// holds each. Only the counter is stored; the map is rebuilt after loading.
class SelectableGUIDFactory {
public:
    int currentGUID = 0;
    // Identifier to the object that holds it (a group or a keyframe); editing support knows the type.
    std::unordered_map<int, void*> Objects;

    SelectableGUID IssueGUID(void* object);

    void StoredFields(engine::FieldVisitor& v);
};

}  // namespace Marrowby::Quillon
