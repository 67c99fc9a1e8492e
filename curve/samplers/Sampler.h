#pragma once

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3DEditMode.h"
#include "curve/samplers/ITypedSampler.h"
#include "curve/samplers/KeyframeList.h"
#include "curve/samplers/SamplerValue.h"
#include "engine/core/Fields.h"

namespace Marrowby::Quillon {

class Curve3D;

// A profile along the position path: keyframes kept sorted by (segment, time). `SamplerPointType` is
// its concrete keyframe type, a SamplerPoint<DataType, SamplerPointType>.
//
// Every lookup goes through GetPoints: on an open path the keyframes of the closing segment (left over
// from when the path was a loop) are hidden, and come back unchanged when it is closed again.
template <class DataType, class SamplerPointType>
class Sampler : public ITypedSampler<DataType> {
public:
    using Point = SamplerPointType;

    std::vector<std::unique_ptr<SamplerPointType>> points;
    // Derived: the keyframes off the closing segment; empty until first built.
    mutable std::optional<std::vector<SamplerPointType*>> points_openCurveOnly;
    std::string fieldDisplayName;
    std::string label;
    Curve3DEditMode editMode = Curve3DEditMode::PositionCurve;

    Sampler(std::string label_, Curve3DEditMode editMode_) : label(std::move(label_)), editMode(editMode_) {}

    // Copies label, edit mode and every keyframe, and the source's open-path membership with them. The
    // copies get new identifiers from `curve` when `createNewGuids` is set, else the null one.
    Sampler(const Sampler& source, bool createNewGuids, Curve3D* curve)
        : label(source.label), editMode(source.editMode) {
        if (!source.points.empty() && !source.points_openCurveOnly)
            throw std::logic_error(
                "Sampler '" + source.label +
                "': copying needs its open-path keyframe list (call RecalculateOpenCurveOnlyPoints)");
        points_openCurveOnly.emplace();
        points.reserve(source.points.size());
        for (const auto& from : source.points) {
            auto point = std::make_unique<SamplerPointType>();
            point->Construct(*from, *this, createNewGuids, curve);
            const auto& open = *source.points_openCurveOnly;
            if (std::find(open.begin(), open.end(), from.get()) != open.end())
                points_openCurveOnly->push_back(point.get());
            points.push_back(std::move(point));
        }
    }

    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;
    ~Sampler() override = default;

    // The value a keyframe inserted at `distance` starts with.
    virtual DataType GetInterpolatedValueAtDistance(float distance, const BezierCurve& curve) const = 0;

    DataType CloneValue(const DataType& value, bool createNewGuids) const final {
        return CloneSamplerValue(value, createNewGuids);
    }

    // All keyframes on a closed loop, else those off the closing segment.
    KeyframeList<SamplerPointType> GetPoints(const BezierCurve& curve) const {
        if (curve.isClosedLoop) return KeyframeList<SamplerPointType>(points);
        if (!points_openCurveOnly) BuildOpenCurveOnlyPoints(curve);
        return KeyframeList<SamplerPointType>(*points_openCurveOnly);
    }

    std::vector<ISamplerPoint*> AllPoints() override {
        std::vector<ISamplerPoint*> all;
        all.reserve(points.size());
        for (auto& point : points) all.push_back(point.get());
        return all;
    }

    void RecalculateOpenCurveOnlyPoints(const BezierCurve& curve) override {
        BuildOpenCurveOnlyPoints(curve);
    }

    // By segment, then by time; keyframes equal in both keep their order.
    void Sort(const BezierCurve& curve) override {
        std::stable_sort(points.begin(), points.end(),
                         [](const auto& a, const auto& b) { return a->time < b->time; });
        std::stable_sort(points.begin(), points.end(),
                         [](const auto& a, const auto& b) { return a->segmentIndex < b->segmentIndex; });
        BuildOpenCurveOnlyPoints(curve);
    }

    void CacheDistances(const BezierCurve& curve) {
        for (SamplerPointType& point : GetPoints(curve)) point.cachedDistance = point.GetDistance(curve);
    }

    int InsertPointAtDistance(float distance, const BezierCurve& curve) override {
        DataType value = GetInterpolatedValueAtDistance(distance, curve);
        auto point = std::make_unique<SamplerPointType>();
        point->Construct(*this, curve.RequireOwner("insert a keyframe"));
        point->value = std::move(value);
        SamplerPointType* below = nullptr;
        if (TryGetPointBelowDistance(distance, curve, below))
            point->interpolationMode = below->interpolationMode;
        SamplerPointType* inserted = point.get();
        points.push_back(std::move(point));
        inserted->SetDistance(distance, curve, true);
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].get() == inserted) return static_cast<int>(i);
        return -1;
    }

    // The keyframe whose span holds `distance`: below the first keyframe that is the last one on a loop
    // (the seam span) and the first one on an open path. False only without keyframes.
    bool TryGetPointBelowDistance(float distance, const BezierCurve& curve, SamplerPointType*& point) const {
        KeyframeList<SamplerPointType> list = GetPoints(curve);
        if (list.empty()) return false;
        if (distance < list.front().GetDistance(curve)) {
            point = curve.isClosedLoop ? &list.back() : &list.front();
            return true;
        }
        // Keyframes are sorted, so their distances never fall: halve to the first one beyond `distance`.
        const size_t above = FirstKeyframeWhere(
            list, [&](const SamplerPointType& keyframe) { return keyframe.GetDistance(curve) > distance; });
        point = &list[above - 1];
        return true;
    }

    std::string GetLabel() const override { return label; }
    Curve3DEditMode GetEditMode() const override { return editMode; }
    std::string GetPointName() const override {
        std::string name = label;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    ISelectable& GetSelectable(int index, Curve3D& curve) override {
        KeyframeList<SamplerPointType> list = GetPoints(PositionCurveOf(curve));
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            throw std::out_of_range("Sampler '" + label + "': keyframe " + std::to_string(index) + " of " +
                                    std::to_string(list.size()));
        return list[static_cast<size_t>(index)];
    }
    int NumSelectables(Curve3D& curve) override {
        return static_cast<int>(GetPoints(PositionCurveOf(curve)).size());
    }
    std::vector<SelectableGUID> SelectAll(Curve3D& curve) override {
        std::vector<SelectableGUID> guids;
        for (const SamplerPointType& point : GetPoints(PositionCurveOf(curve))) guids.push_back(point.guid);
        return guids;
    }
    bool Delete(std::vector<SelectableGUID>& guids, Curve3D& curve) override {
        auto listed = [&](const auto& point) {
            if (std::find(guids.begin(), guids.end(), point->guid) == guids.end()) return false;
            ForgetSamplerGUID(curve, point->guid);
            return true;
        };
        const size_t before = points.size();
        points.erase(std::remove_if(points.begin(), points.end(), listed), points.end());
        if (points.size() == before) return false;
        BuildOpenCurveOnlyPoints(PositionCurveOf(curve));
        return true;
    }

    virtual void StoredFields(engine::FieldVisitor& v) {
        engine::ListField(v, "points", points,
                          [](std::unique_ptr<SamplerPointType>& point, engine::FieldVisitor& p) {
                              if (!point) point = std::make_unique<SamplerPointType>();
                              point->StoredFields(p);
                          });
        v.Field("fieldDisplayName", fieldDisplayName);
        v.Field("label", label);
        v.Field("editMode", editMode);
        if (!v.IsReading()) return;
        for (auto& point : points) point->owner = this;
        // The keyframes changed under it; the component rebuilds the list after loading.
        points_openCurveOnly.reset();
    }

protected:
    // The first index from 1 on whose keyframe meets `beyond` (a test that, once true, stays true along
    // the list), or the size when none does.
    template <class Beyond>
    static size_t FirstKeyframeWhere(const KeyframeList<SamplerPointType>& list, Beyond beyond) {
        size_t low = 1;
        size_t high = list.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (beyond(list[middle]))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

private:
    void BuildOpenCurveOnlyPoints(const BezierCurve& curve) const {
        const int lastSegment = static_cast<int>(curve.PointGroups.size()) - 1;
        std::vector<SamplerPointType*> open;
        for (const auto& point : points)
            if (point->segmentIndex < lastSegment) open.push_back(point.get());
        points_openCurveOnly = std::move(open);
    }
};

}  // namespace Marrowby::Quillon
