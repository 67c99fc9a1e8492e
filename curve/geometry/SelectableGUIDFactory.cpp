/*
 * Numbers objects and records their addresses; storing the counter lets numbering continue after
 * loading without repeating earlier numbers.
 */
#include "curve/geometry/SelectableGUIDFactory.h"

namespace Marrowby::Quillon {

SelectableGUID SelectableGUIDFactory::IssueGUID(void* object) {
    ++currentGUID;
    Objects[currentGUID] = object;
    return SelectableGUID(currentGUID);
}

void SelectableGUIDFactory::StoredFields(engine::FieldVisitor& v) {
    v.Field("currentGUID", currentGUID);
}

}  // namespace Marrowby::Quillon
