#pragma once

#include "curve/geometry/SelectableGUID.h"

namespace Marrowby::Quillon {

// Anything editing can select: a control point group or a keyframe.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual SelectableGUID GetGUID() const = 0;

protected:
    ISelectable() = default;
    ISelectable(const ISelectable&) = default;
    ISelectable& operator=(const ISelectable&) = default;
};

}  // namespace Marrowby::Quillon
