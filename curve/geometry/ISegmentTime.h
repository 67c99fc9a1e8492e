#pragma once

namespace Marrowby::Quillon {

// A position on a path given as a segment and the Bezier time within it.
class ISegmentTime {
public:
    virtual ~ISegmentTime() = default;
    virtual int SegmentIndex() const = 0;
    virtual float Time() const = 0;

protected:
    ISegmentTime() = default;
    ISegmentTime(const ISegmentTime&) = default;
    ISegmentTime& operator=(const ISegmentTime&) = default;
};

}  // namespace Marrowby::Quillon
