#pragma once

#include <string>
#include <vector>

#include "curve/geometry/ISelectable.h"
#include "curve/geometry/SelectableGUID.h"

namespace Marrowby::Quillon {

class Curve3D;

// What editing works on: the path or a profile, as a list of selectable points.
class IActiveElement {
public:
    virtual ~IActiveElement() = default;

    // Lower-case name of one point ("position", "size", ...).
    virtual std::string GetPointName() const = 0;
    virtual ISelectable& GetSelectable(int index, Curve3D& curve) = 0;
    virtual int NumSelectables(Curve3D& curve) = 0;
    // Deletes the listed points that belong to this element; may take identifiers out of `guids`.
    // True when anything was deleted.
    virtual bool Delete(std::vector<SelectableGUID>& guids, Curve3D& curve) = 0;
    virtual std::vector<SelectableGUID> SelectAll(Curve3D& curve) = 0;

protected:
    IActiveElement() = default;
    IActiveElement(const IActiveElement&) = default;
    IActiveElement& operator=(const IActiveElement&) = default;
};

}  // namespace Marrowby::Quillon
