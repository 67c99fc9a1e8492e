/*
 * Defines the shared null identifier and stores an identifier as its number.
 */
#include "curve/geometry/SelectableGUID.h"

namespace Marrowby::Quillon {

const SelectableGUID SelectableGUID::Null{-1};

void SelectableGUID::StoredFields(engine::FieldVisitor& v) {
    v.Field("id", id);
}

}  // namespace Marrowby::Quillon
