// A curve component's stored data (alone or inside a level file): read, recalculated and queried along
// its whole length, as the game places objects on it. Refused data is fine; a crash or a report is not.
#include <cstdint>
#include <string>

#include "curve/geometry/ClosestPointOnCurve.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "tools/quillon-mesh/TrackMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    std::unique_ptr<Marrowby::Quillon::Curve3D> curve;
    try {
        curve = ReadCurve(std::string(reinterpret_cast<const char*>(data), size), "curve.json");
    } catch (const std::exception&) {
        return 0;
    }
    const auto& path = *curve->positionCurve;
    const float length = path.GetLength();
    for (int i = -1; i <= 11; ++i) {
        const float distance = length * static_cast<float>(i) / 10;
        auto point = path.GetPointAtDistance(distance, true);
        curve->GetSizeAtDistanceAlongCurve(distance);
        curve->GetRotationAtDistanceAlongCurve(distance);
        curve->GetArcAtDistanceAlongCurve(distance);
        curve->GetThicknessAtDistanceAlongCurve(distance);
        curve->GetColorAtDistanceAlongCurve(distance);
        int segment = -1;
        float time = 0;
        Marrowby::Quillon::ClosestPointOnCurve::GetClosestPoint(path, point.position + engine::Vector3(1, 2, 3),
                                                               segment, time);
        path.GetDistanceAtSegmentIndexAndTime(segment, time);
    }
    curve->CopyRotations();
    return 0;
}
