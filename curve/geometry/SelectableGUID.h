#pragma once

#include "engine/core/Fields.h"

namespace Marrowby::Quillon {

// Selection identifier of a control point or keyframe; -1 is the null identifier.
class SelectableGUID {
public:
    static const SelectableGUID Null;

    int id = -1;

    SelectableGUID() = default;
    explicit SelectableGUID(int id_) : id(id_) {}

    bool operator==(const SelectableGUID&) const = default;

    void StoredFields(engine::FieldVisitor& v);
};

}  // namespace Marrowby::Quillon
