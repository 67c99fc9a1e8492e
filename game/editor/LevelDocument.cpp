/*
 * Holds a level open for editing in two parallel forms: its JSON entries, and the live objects the
 * loader builds from them in an editing world. entries_ and objects_ share their indices, and
 * trackIndex_ marks the track in both, or is -1. A typical edit records a snapshot, changes live
 * components or the track, then authors the affected objects again so that they stand where the
 * saved file would put them. Undo and Redo build a new world from a snapshot, so pointers into the
 * old one do not outlast them. Saving authors a snapshot in a scratch world.
 */
#include "game/editor/LevelDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "curve/geometry/ClosestPointOnCurveToLine.h"
#include "curve/mesh/MeshMath.h"
#include "curve/mesh/TransformBlob.h"
#include "curve/samplers/IValueSampler.h"
#include "engine/assets/ObjectTree.h"
#include "engine/core/JsonFields.h"
#include "engine/render/Material.h"
#include "engine/storage/AtomicFile.h"
#include "game/content/Content.h"
#include "game/content/LevelAuthoring.h"
#include "game/editor/ObjectPalette.h"

using engine::Vector3;
using Marrowby::Quillon::BezierCurve;
using Marrowby::Quillon::Curve3D;
using Marrowby::Quillon::Curve3DEditMode;
using Marrowby::Quillon::FloatSampler;
using Marrowby::Quillon::ISampler;
using Marrowby::Quillon::ISamplerPoint;
using Marrowby::Quillon::PointGroupIndex;
using Marrowby::Quillon::SelectableGUID;
using Json = LevelDocument::Json;

namespace {

constexpr const char* ROOT_NAME = "Level";
constexpr const char* DISTANCE = "distanceAlongCurve";
constexpr const char* OFFSET = "xOffset";

std::unique_ptr<engine::World> EditingWorld() {
    auto world = std::make_unique<engine::World>();
    RegisterContent(*world);
    // Set before the first object is instantiated, so the whole level is built with the editing
    // flag on.
    world->SetEditing(true);
    return world;
}

Json StoredFieldsOf(engine::Component& component) {
    // The component's own StoredFields runs with a writing visitor, so the result holds the live
    // values, which may have moved on from those in entries_.
    return engine::JsonFieldWriter::Write([&](engine::FieldVisitor& v) { component.StoredFields(v); });
}

// The distance of the ray's nearest approach to a point, and how far along the ray that is.
float RayDistance(const Ray& ray, Vector3 point, float& along) {
    Vector3 direction = ray.direction.Normalized();
    // Negative for a point behind the ray's origin, which both pickers use to skip it. From origin
    // 0 towards +z, the point (1, 0, 5) gives along 5 and distance 1.
    along = Vector3::Dot(point - ray.origin, direction);
    return (ray.origin + direction * along - point).Magnitude();
}

// Where a ray crosses the plane through `anchor` with `normal`; the anchor when it runs along it.
Vector3 OnPlane(const Ray& ray, Vector3 anchor, Vector3 normal) {
    float facing = Vector3::Dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) return anchor;
    // The direction needs no unit length here, since t scales with it. A negative t is accepted,
    // so a plane behind the origin is hit as well.
    float t = Vector3::Dot(anchor - ray.origin, normal) / facing;
    return ray.origin + ray.direction * t;
}

// Carries a plain (segment, time) pair into the curve library, whose insertion takes its place
// through ISegmentTime.
struct SegmentTime : Marrowby::Quillon::ISegmentTime {
    SegmentTime(int segment_, float time_) : segment(segment_), time(time_) {}
    int SegmentIndex() const override { return segment; }
    float Time() const override { return time; }
    int segment;
    float time;
};

// A place on the path that survives edits of its groups: the (segment, time) of a distance and what
// lies beyond the end of an open path.
struct Anchor {
    int segment = 0;
    float time = 0;
    float beyond = 0;
};

Anchor AnchorAt(const BezierCurve& path, float distance) {
    float length = path.GetLength();
    // On a path 135 long, 140 is anchored at the end with 5 beyond, and -2 at the start with -2
    // beyond, so DistanceOf can give both back.
    float clamped = std::clamp(distance, 0.0f, length);
    auto point = path.GetPointAtDistance(clamped, false);
    return {point.segmentIndex, point.time, distance - clamped};
}

float DistanceOf(const BezierCurve& path, const Anchor& anchor) {
    // Undoes AnchorAt on an unchanged path. After an edit it gives the distance under the new
    // lengths, so the path has to be recalculated first.
    return path.GetDistanceAtSegmentIndexAndTime(anchor.segment, anchor.time) + anchor.beyond;
}

// The (segment, time) of a place after a group was inserted at `time` of `segment`: the split segment's
// halves take its two time ranges, the later segments move one on.
void SplitAnchor(int& segment, float& time, int splitSegment, float splitTime) {
    if (segment > splitSegment) {
        ++segment;
    } else if (segment == splitSegment) {
        // Splitting segment 2 at 0.25 turns time 0.1 into 0.4 of segment 2, and time 0.5 into 1/3
        // of segment 3; a place in segment 4 just becomes segment 5. The tests on splitTime keep a
        // split at either end from dividing by zero.
        if (time <= splitTime) {
            time = splitTime > 0 ? time / splitTime : 0;
        } else {
            ++segment;
            time = splitTime < 1 ? (time - splitTime) / (1 - splitTime) : 1;
        }
    }
}

}  // namespace

LevelDocument::LevelDocument(const Json& document, std::string file) : file_(std::move(file)) {
    Rebuild(document);
}

// A move hands over the world by pointer, so the objects stay where they are in memory and root_
// and objects_ remain right in the document that receives them.
LevelDocument::LevelDocument(LevelDocument&&) noexcept = default;
LevelDocument& LevelDocument::operator=(LevelDocument&&) noexcept = default;
LevelDocument::~LevelDocument() = default;

LevelDocument LevelDocument::FromText(const std::string& text, std::string file) {
    // The name is used here for the parser's messages before it is moved into the document.
    Json document = engine::ParseJson(text, file);
    return LevelDocument(document, std::move(file));
}

namespace {

Json RoadMaterial(const char* name, engine::Color colour, float glossiness) {
    return {{"material",
             {{"name", name},
              {"color", {colour.r, colour.g, colour.b, colour.a}},
              {"glossiness", glossiness},
              {"transparent", false}}}};
}

// The road of a new level: four groups a little off a straight line, with automatic tangents, a flat
// strip as wide as the built-in levels' roads.
Json NewTrack() {
    Json groups = Json::array();
    // These places span 135 units along z, which keeps the pieces New drops, up to distance 128,
    // on the road. The tangents below are mere starting values, as automaticTangents is on for
    // this curve.
    const Vector3 places[] = {{0, 0, 0}, {0, 0, 45}, {6, 0.5f, 90}, {4, 0.5f, 135}};
    for (const Vector3& p : places)
        groups.push_back({{"isPointLocked", true},
                          {"leftTangent", {0, 0, -15}},
                          {"rightTangent", {0, 0, 15}},
                          {"position", {p.x, p.y, p.z}}});
    Json curve = {
        {"sizeSampler", {{"label", "Size"}, {"editMode", 2}, {"constValue", 5.5}}},
        {"thicknessSampler", {{"label", "Thickness"}, {"editMode", 6}, {"constValue", 0.1}}},
        {"positionCurve",
         {{"PointGroups", groups}, {"automaticTangents", true}, {"automaticTangentSmoothing", 0.35}}},
        {"normalGenerationMode", 1},
        {"vertexDensity", 10.0},
        {"type", 1},
        {"mainTextureLayer", RoadMaterial("Road", {0.86f, 0.87f, 0.9f, 1}, 0.2f)},
        {"backTextureLayer", RoadMaterial("RoadUnderside", {0.42f, 0.44f, 0.5f, 1}, 0.2f)},
        {"endTextureLayer", RoadMaterial("RoadEdge", {0.3f, 0.33f, 0.42f, 1}, 0.3f)},
        {"edgeTextureLayer", RoadMaterial("RoadEdge", {0.3f, 0.33f, 0.42f, 1}, 0.3f)},
    };
    return {{"template", "Track"}, {"name", "Track"}, {"components", {{"Curve3D", curve}}}};
}

}  // namespace

LevelDocument LevelDocument::New() {
    Json objects = Json::array({
        NewTrack(),
        {{"template", "Leader"},
         {"name", "Leader"},
         {"components",
          {{"PlayerNavigationController",
            {{"playerSpeed", 8.0},
             {"MinSpeedDistance", 1.5},
             {"distanceAlongCurve", 3.0},
             {"distanceToTarget", 10.0},
             {"XOffset", 4.5},
             {"CanPlayerDie", false}}}}}},
        {{"template", "Formation"},
         {"name", "Formation"},
         {"components",
          {{"ArchersFormationController",
            {{"horizontalSpace", 0.75},
             {"verticalSpace", 1.0},
             {"maxXValue", 3.0},
             {"maxMinions", 40},
             {"MinionPrefab", "Archer"}}}}}},
        {{"template", "EnemyCluster"},
         {"name", "EnemyCluster"},
         {"components",
          {{"EnemyClusterController",
            {{"speed", 3.5}, {"moveForwardTransitionTime", 0.5}, {"ZOffset", 0.5}}}}}},
    });
    // The fixed objects are loaded first because Drop authors each piece against the track of an
    // existing level. The two gates share distance 14 and stand 2.9 to either side of the centre
    // line.
    LevelDocument document({{"objects", objects}}, "New.json");
    document.Drop(PaletteItemNamed("Add gate"), 14, -2.9f);
    document.Drop(PaletteItemNamed("Multiply gate"), 14, 2.9f);
    document.Drop(PaletteItemNamed("Enemy cluster"), 36, 0);
    document.Drop(PaletteItemNamed("Spikes"), 70, 0);
    document.Drop(PaletteItemNamed("Finish"), 120, 0);
    document.Drop(PaletteItemNamed("Losing zone"), 122, 0);
    document.Drop(PaletteItemNamed("Arrow stop"), 128, 0);
    // A new level starts with nothing to undo.
    document.undo_.clear();
    return document;
}

Curve3D& LevelDocument::curve() {
    // A level may be loaded without a track, and then the road edits end in this error. The
    // returned reference belongs to the current world and is dead after a Rebuild.
    if (trackIndex_ < 0) throw engine::FieldError(file_ + ": the level has no track");
    return *objects_[trackIndex_]->GetComponent<Curve3D>();
}

const engine::Transform& LevelDocument::trackTransform() {
    // Group positions are stored in this transform's space, while rays and drag targets are in
    // world space, so the handle methods convert through it.
    return curve().transform();
}

void LevelDocument::CollectMesh() {
    // The edits merely request a mesh; this is the separate step that has the curve update it. A
    // level without a track is passed over, since curve() would throw.
    if (trackIndex_ >= 0) curve().UpdateMesh(false);
}

// --- Building and undo

void LevelDocument::Rebuild(const Json& document) {
    // The new world is built in full before the old one is replaced, so a document the loader
    // refuses with an exception leaves the current world and lists in place.
    auto world = EditingWorld();
    engine::GameObject& root = engine::ObjectTree::Instantiate(*world, document, file_, ROOT_NAME, nullptr);
    world_ = std::move(world);
    root_ = &root;
    // From here the members that describe the old world are replaced together. The root's children
    // are taken in order, one for each entry, and that is what makes objects_[i] the object of
    // entries_[i].
    entries_ = document["objects"];
    objects_.clear();
    trackIndex_ = -1;
    for (engine::Transform* child : root.transform().children()) objects_.push_back(&child->gameObject());
    // The first object with a curve anywhere in its tree counts as the track; a later one is
    // treated like any other object.
    for (int i = 0; i < ObjectCount(); ++i)
        if (!objects_[i]->GetComponentsInChildren<Curve3D>().empty() && trackIndex_ < 0) trackIndex_ = i;
    ++generation_;
    if (trackIndex_ >= 0) {
        // Authoring reads places off the curve, so its lengths have to be up to date before the
        // objects are set on it.
        curve().Recalculate();
        // Twice, as Place does: the saved file is then what authoring it again gives.
        AuthorObjects(*root_);
        AuthorObjects(*root_);
        curve().RequestMeshUpdate();
    }
}

Json LevelDocument::Snapshot() {
    // The live tree is passed along with the entries because edits such as WritePlacement and
    // SetField change components and leave entries_ alone. A copy of entries_ by itself would lose
    // them on undo.
    Json document = {{"objects", entries_}};
    return engine::ObjectTree::Write(document, *root_);
}

void LevelDocument::Record() {
    // Has to run before the edit it belongs to, as it stores the state of this moment. Between
    // BeginChange and EndChange the first call files the snapshot from the start and later calls
    // add nothing, so a drag made of fifty MoveObject calls is undone in one step. Outside a
    // change, each call is a step of its own.
    if (changeOpen_) {
        if (changeRecorded_) return;
        changeRecorded_ = true;
        undo_.push_back(std::move(*changeStart_));
        changeStart_.reset();
    } else {
        undo_.push_back(Snapshot());
    }
    // The redo states followed from a state that is now being edited away, so they no longer fit.
    redo_.clear();
}

void LevelDocument::BeginChange() {
    changeOpen_ = true;
    changeRecorded_ = false;
    // Taken but not yet filed: a change in which nothing calls Record adds no undo step and leaves
    // the redo list as it was.
    changeStart_ = Snapshot();
}

void LevelDocument::EndChange() {
    changeOpen_ = false;
    changeRecorded_ = false;
    changeStart_.reset();
}

void LevelDocument::Undo() {
    if (undo_.empty()) return;
    // An open change is closed first, because its starting snapshot belongs to the state being
    // left. Without this, the next Record would file that old snapshot.
    EndChange();
    redo_.push_back(Snapshot());
    // Moved out before the pop, since Rebuild still needs the document after its place in the list
    // is gone.
    Json document = std::move(undo_.back());
    undo_.pop_back();
    Rebuild(document);
}

void LevelDocument::Redo() {
    if (redo_.empty()) return;
    EndChange();
    // Pushed directly and not through Record, which would clear redo_, the very list being stepped
    // through.
    undo_.push_back(Snapshot());
    Json document = std::move(redo_.back());
    redo_.pop_back();
    Rebuild(document);
}

// --- Placement

void LevelDocument::Place(int object) {
    // An object offsets along the right axis it had before; the second pass offsets along the track's
    // right axis at its new place, as authoring the saved file does.
    AuthorObjects(*objects_[object]);
    AuthorObjects(*objects_[object]);
}

void LevelDocument::TrackChanged() {
    // Objects keep their distance along the track, not their world position, so they follow the
    // road when it bends. The curve is recalculated first because Place reads from it. Edits that
    // renumber segments, like InsertGroup and DeleteGroup, rewrite the distances before they come
    // here.
    curve().Recalculate();
    for (int i = 0; i < ObjectCount(); ++i)
        if (i != trackIndex_) Place(i);
    curve().RequestMeshUpdate();
}

// --- The track

std::optional<RoadPick> LevelDocument::PickRoad(const Ray& ray) {
    Curve3D& track = curve();
    const BezierCurve& path = *track.positionCurve;
    if (path.NumSegments() == 0) return std::nullopt;
    // The ray is in world space and the path in the track's own, so the search is given the
    // track's transform as well.
    Marrowby::Quillon::TransformBlob blob(track.transform(), std::nullopt, &track);
    RoadPick pick;
    Marrowby::Quillon::ClosestPointOnCurveToLine::GetClosestPointToLine(
        path, ray.origin, ray.origin + ray.direction, pick.segment, pick.time, &blob);
    // A segment still below zero means the search found no place on the path.
    if (pick.segment < 0) return std::nullopt;
    pick.distance = path.GetDistanceAtSegmentIndexAndTime(pick.segment, pick.time);
    auto point = track.GetPointAtDistanceAlongCurve(pick.distance);
    pick.position = point.position;
    // With the reference pointing up (0, 1, 0) and the tangent along (0, 0, 1) this is (1, 0, 0),
    // so positive offsets lie to the right of the direction of travel.
    Vector3 right = Vector3::Cross(point.reference, point.tangent).Normalized();
    // The closest point lies on the centre line; the offset comes from where the ray meets the
    // road's plane there. It is not limited to the road's width, so a ray that passes beside the
    // road still yields a pick.
    Vector3 crossing = OnPlane(ray, point.position, point.reference);
    pick.offset = Vector3::Dot(crossing - point.position, right);
    return pick;
}

int LevelDocument::GroupCount() {
    return static_cast<int>(curve().positionCurve->PointGroups.size());
}

Vector3 LevelDocument::HandlePosition(const HandleRef& handle) {
    // An index outside the groups throws here, and in MoveHandle too.
    auto& group = *curve().positionCurve->PointGroups.at(handle.group);
    return trackTransform().TransformPoint(group.GetPositionLocal(handle.which));
}

// Of the handles within radius of the ray the one nearest along it wins, not the one nearest to
// it, so a handle in front hides those behind. At equal depth the first one tested stays, which
// lets a group's position win over a tangent lying on it.
std::optional<HandleRef> LevelDocument::PickHandle(const Ray& ray, float radius) {
    std::optional<HandleRef> best;
    float bestAlong = std::numeric_limits<float>::max();
    bool automatic = curve().positionCurve->automaticTangents;
    for (int g = 0; g < GroupCount(); ++g) {
        for (PointGroupIndex which :
             {PointGroupIndex::Position, PointGroupIndex::LeftTangent, PointGroupIndex::RightTangent}) {
            // Automatic tangents overwrite the handles.
            if (automatic && which != PointGroupIndex::Position) continue;
            float along = 0;
            if (RayDistance(ray, HandlePosition({g, which}), along) > radius || along < 0) continue;
            if (along < bestAlong) {
                bestAlong = along;
                best = HandleRef{g, which};
            }
        }
    }
    return best;
}

void LevelDocument::MoveHandle(const HandleRef& handle, Vector3 worldPosition) {
    Record();
    auto& group = *curve().positionCurve->PointGroups.at(handle.group);
    // The drag arrives in world space, while the group stores positions local to the track.
    group.SetPositionLocal(handle.which, trackTransform().InverseTransformPoint(worldPosition));
    TrackChanged();
}

Vector3 LevelDocument::DragTarget(const Ray& ray, Vector3 anchor, bool vertical) {
    Vector3 up = trackTransform().up();
    // A plain drag slides in the plane through the anchor at right angles to the track's up axis,
    // so the height stays.
    if (!vertical) return OnPlane(ray, anchor, up);
    // A plane through the vertical of the anchor, turned towards the eye.
    Vector3 across = ray.direction - up * Vector3::Dot(ray.direction, up);
    // Looking straight along the up axis leaves no plane to turn towards the eye, so the handle
    // stays where it is.
    if (across.Magnitude() < 1e-6f) return anchor;
    Vector3 hit = OnPlane(ray, anchor, across.Normalized());
    // Just the part along up is kept: with the anchor at (0, 0, 0) and up along y, a hit at (3, 2,
    // 0) gives (0, 2, 0).
    return anchor + up * Vector3::Dot(hit - anchor, up);
}

int LevelDocument::InsertGroup(const RoadPick& at) {
    Record();
    Curve3D& track = curve();
    BezierCurve& path = *track.positionCurve;
    // The keyframes and objects keep their place on the road: mapped into the split segment's halves.
    std::vector<std::pair<ISamplerPoint*, Anchor>> keyframes;
    // Segments and times are noted before the insertion, because afterwards the same pairs stand
    // for other places on the road.
    for (ISampler* sampler : track.DistanceSamplers())
        for (ISamplerPoint* point : sampler->AllPoints())
            keyframes.push_back({point, {point->SegmentIndex(), point->Time(), 0}});
    std::vector<std::pair<int, Anchor>> objects;
    for (int i = 0; i < ObjectCount(); ++i)
        if (auto placement = PlacementOf(i); placement && i != trackIndex_)
            objects.push_back({i, AnchorAt(path, placement->distance)});

    SegmentTime split(at.segment, at.time);
    path.InsertSegmentAfterIndex(split, track.placeLockedPoints, track.splitInsertionBehaviour);
    // The new lengths are needed before DistanceOf can turn the mapped anchors back into
    // distances.
    track.Recalculate();

    for (auto& [point, anchor] : keyframes) {
        SplitAnchor(anchor.segment, anchor.time, at.segment, at.time);
        point->SetDistance(DistanceOf(path, anchor), path, false);
    }
    // Sorted after the loop has moved the keyframes, so the order is worked out once from their
    // final places.
    for (ISampler* sampler : track.DistanceSamplers()) sampler->Sort(path);
    for (auto& [object, anchor] : objects) {
        SplitAnchor(anchor.segment, anchor.time, at.segment, at.time);
        // No offset is passed, so an object keeps its lateral place and just its distance is
        // rewritten.
        WritePlacement(object, DistanceOf(path, anchor), std::nullopt);
    }
    TrackChanged();
    // The new group stands between the two ends of the split segment: splitting segment 2, which
    // runs from group 2 to group 3, makes the new one group 3.
    return at.segment + 1;
}

bool LevelDocument::DeleteGroup(int group) {
    Curve3D& track = curve();
    BezierCurve& path = *track.positionCurve;
    // One segment needs two groups, so a path of two refuses the deletion. The refusal comes
    // before Record and leaves no undo step.
    if (group < 0 || group >= GroupCount() || GroupCount() <= 2) return false;
    Record();
    // The objects ride along as keyframes of the size profile, which the deletion keeps on their piece
    // of road, and are taken out again afterwards.
    FloatSampler& riders = *track.sizeSampler;
    std::vector<std::pair<int, Marrowby::Quillon::FloatSamplerPoint*>> objects;
    std::vector<float> beyond;
    for (int i = 0; i < ObjectCount(); ++i) {
        auto placement = PlacementOf(i);
        if (!placement || i == trackIndex_) continue;
        Anchor anchor = AnchorAt(path, placement->distance);
        auto rider = std::make_unique<Marrowby::Quillon::FloatSamplerPoint>();
        rider->owner = &riders;
        rider->segmentIndex = anchor.segment;
        rider->time = anchor.time;
        // The raw pointer is kept before ownership passes to the profile. The point stays at the
        // same address, so it can be asked for its distance and recognised again after the
        // deletion.
        objects.push_back({i, rider.get()});
        // A rider can stand only on the path, so the excess travels beside it: an object at 140 on
        // a road of 135 rides at 135 with 5 set aside.
        beyond.push_back(anchor.beyond);
        riders.points.push_back(std::move(rider));
    }
    riders.Sort(path);
    // The deletion goes by identifier; groups stored without one (or with a copy of another's) get theirs.
    std::set<int> seen;
    for (auto& each : path.PointGroups)
        if (each->guid.id < 1 || !seen.insert(each->guid.id).second)
            each->guid = track.guidFactory.IssueGUID(each.get());
    std::vector<SelectableGUID> guids = {path.PointGroups[group]->guid};
    bool deleted = path.Delete(guids, track);
    // Read while the riders still exist, since the next step destroys them. The distances are
    // written later, after the profile holds its own keyframes again.
    std::vector<std::pair<int, float>> distances;
    for (size_t k = 0; k < objects.size(); ++k)
        distances.push_back({objects[k].first, objects[k].second->GetDistance(path) + beyond[k]});
    // Riders are recognised by address, so a real keyframe at the same distance is left in place.
    std::erase_if(riders.points, [&](const auto& point) {
        return std::any_of(objects.begin(), objects.end(),
                           [&](const auto& rider) { return rider.second == point.get(); });
    });
    // Runs after the removal, so that what the profile derives from its points no longer counts
    // the riders.
    riders.RecalculateOpenCurveOnlyPoints(path);
    for (auto& [object, distance] : distances) WritePlacement(object, distance, std::nullopt);
    TrackChanged();
    return deleted;
}

void LevelDocument::SetAutomaticTangents(bool on) {
    Record();
    // While this is on, the tangents are computed, and PickHandle offers the group positions
    // alone.
    curve().positionCurve->automaticTangents = on;
    TrackChanged();
}

void LevelDocument::SetClosedLoop(bool closed) {
    Record();
    // A closed path also runs from its last group back to its first, so its length changes while
    // the objects keep their distances.
    curve().positionCurve->isClosedLoop = closed;
    TrackChanged();
}

// --- The profiles

namespace {

ISampler& ProfileOf(Curve3D& track, Curve3DEditMode mode) {
    // The samplers are searched by edit mode, and a mode that none of them has, such as that of
    // the position path, ends in the exception.
    for (ISampler* sampler : track.DistanceSamplers())
        if (sampler->GetEditMode() == mode) return *sampler;
    throw std::invalid_argument("the position path is not a profile");
}

FloatSampler& FloatProfileOf(Curve3D& track, Curve3DEditMode mode) {
    // Cast as a pointer so that a profile of another kind gives a readable message; the reference
    // casts elsewhere would throw std::bad_cast.
    auto* profile = dynamic_cast<FloatSampler*>(&ProfileOf(track, mode));
    if (!profile) throw std::invalid_argument(ProfileOf(track, mode).GetLabel() + " holds no numbers");
    return *profile;
}

ISamplerPoint& KeyframeOf(Curve3D& track, Curve3DEditMode mode, int keyframe) {
    // The index counts the profile's selectables in their present order, so it can go stale once a
    // keyframe is inserted, moved or deleted.
    return dynamic_cast<ISamplerPoint&>(ProfileOf(track, mode).GetSelectable(keyframe, track));
}

int IndexOfGuid(Curve3D& track, Curve3DEditMode mode, SelectableGUID guid) {
    std::vector<SelectableGUID> all = ProfileOf(track, mode).SelectAll(track);
    // An identifier that is not found gives the size of the list, one past the last valid index.
    return static_cast<int>(std::find(all.begin(), all.end(), guid) - all.begin());
}

}  // namespace

int LevelDocument::InsertKeyframe(Curve3DEditMode mode, float distance) {
    Record();
    Curve3D& track = curve();
    ISampler& profile = ProfileOf(track, mode);
    // A profile that holds a value may be running without keyframes. It is switched over before
    // the insertion so that the new point takes effect.
    if (auto* values = dynamic_cast<Marrowby::Quillon::IValueSampler*>(&profile))
        values->SetUseKeyframes(true);
    int index = profile.InsertPointAtDistance(distance, *track.positionCurve);
    // The position in AllPoints need not match the index the keyframe methods use, so the new
    // point is looked up again by its identifier.
    SelectableGUID guid = profile.AllPoints().at(index)->GetGUID();
    track.RequestMeshUpdate();
    return IndexOfGuid(track, mode, guid);
}

int LevelDocument::KeyframeCount(Curve3DEditMode mode) {
    return ProfileOf(curve(), mode).NumSelectables(curve());
}

float LevelDocument::KeyframeDistance(Curve3DEditMode mode, int keyframe) {
    return KeyframeOf(curve(), mode, keyframe).GetDistance(*curve().positionCurve, false);
}

float LevelDocument::KeyframeValue(Curve3DEditMode mode, int keyframe) {
    Curve3D& track = curve();
    return dynamic_cast<Marrowby::Quillon::FloatSamplerPoint&>(
               FloatProfileOf(track, mode).GetSelectable(keyframe, track))
        .value;
}

engine::Color LevelDocument::KeyframeColour(int keyframe) {
    Curve3D& track = curve();
    return dynamic_cast<Marrowby::Quillon::ColorSamplerPoint&>(
               track.colorSampler->GetSelectable(keyframe, track))
        .value;
}

Marrowby::Quillon::KeyframeInterpolationMode LevelDocument::KeyframeInterpolation(Curve3DEditMode mode,
                                                                                  int keyframe) {
    return KeyframeOf(curve(), mode, keyframe).InterpolationMode();
}

std::vector<Vector3> LevelDocument::CrossSection(int keyframe) {
    Curve3D& track = curve();
    auto& point = dynamic_cast<Marrowby::Quillon::ExtrudeSamplerPoint&>(
        track.extrudeSampler->GetSelectable(keyframe, track));
    // Positions without tangents, in group order, so that index i here names group i for
    // MoveCrossSectionPoint. DragCrossSectionPoint relies on this.
    std::vector<Vector3> points;
    for (auto& group : point.value->PointGroups)
        points.push_back(group->GetPositionLocal(PointGroupIndex::Position));
    return points;
}

int LevelDocument::MoveKeyframe(Curve3DEditMode mode, int keyframe, float distance) {
    Record();
    Curve3D& track = curve();
    ISamplerPoint& point = KeyframeOf(track, mode, keyframe);
    // On a road of 135, a drag to 150 stops at 135 and one to -3 stops at 0.
    point.SetDistance(std::clamp(distance, 0.0f, track.CurveLength()), *track.positionCurve, true);
    track.RequestMeshUpdate();
    // The keyframe may have passed a neighbour and changed its index, so a caller in the middle of
    // a drag has to go on with the returned one.
    return IndexOfGuid(track, mode, point.GetGUID());
}

void LevelDocument::SetKeyframeValue(Curve3DEditMode mode, int keyframe, float value) {
    Curve3D& track = curve();
    FloatSampler& profile = FloatProfileOf(track, mode);
    auto& point = dynamic_cast<Marrowby::Quillon::FloatSamplerPoint&>(profile.GetSelectable(keyframe, track));
    // Comes after the lookups, which throw for a wrong mode or keyframe, so a failed call leaves
    // no undo step.
    Record();
    // The profile applies its own limits, so the stored number can differ from the one passed in.
    point.value = profile.Constrain(value);
    track.RequestMeshUpdate();
}

void LevelDocument::SetKeyframeColour(int keyframe, engine::Color colour) {
    Curve3D& track = curve();
    auto& point = dynamic_cast<Marrowby::Quillon::ColorSamplerPoint&>(
        track.colorSampler->GetSelectable(keyframe, track));
    Record();
    point.value = colour;
    track.RequestMeshUpdate();
}

void LevelDocument::MoveCrossSectionPoint(int keyframe, const HandleRef& handle, Vector3 local) {
    Curve3D& track = curve();
    auto& point = dynamic_cast<Marrowby::Quillon::ExtrudeSamplerPoint&>(
        track.extrudeSampler->GetSelectable(keyframe, track));
    BezierCurve& section = *point.value;
    Record();
    section.PointGroups.at(handle.group)->SetPositionLocal(handle.which, local);
    // The cross-section is a curve of its own and has to be recalculated itself. The road's path
    // is untouched, so no object needs placing again.
    section.Recalculate();
    track.RequestMeshUpdate();
}

std::array<Vector3, 4> LevelDocument::CrossSectionAxes(int keyframe) {
    Curve3D& track = curve();
    float distance = KeyframeDistance(Curve3DEditMode::Extrude, keyframe);
    auto point = track.GetPointAtDistanceAlongCurve(distance);
    // As the mesh generator lays it: x across the road, y up from it, z along it, turned by the rotation.
    Marrowby::Quillon::MeshMath::Look look(point.tangent, point.reference);
    float rotation = track.GetRotationAtDistanceAlongCurve(distance);
    auto turned = [&](Vector3 axis) {
        return Marrowby::Quillon::MeshMath::Rotate(rotation, point.tangent, axis);
    };
    // The order x, y, z, origin is what the structured bindings in CrossSectionInWorld and
    // DragCrossSectionPoint unpack.
    return {turned(look.x), turned(look.y), turned(look.z), point.position};
}

std::vector<Vector3> LevelDocument::CrossSectionInWorld(int keyframe) {
    auto [x, y, z, origin] = CrossSectionAxes(keyframe);
    // With the axes along the world's and the origin at (0, 0, 45), the local point (2.75, 0.1, 0)
    // lands at (2.75, 0.1, 45).
    std::vector<Vector3> points;
    for (Vector3 local : CrossSection(keyframe))
        points.push_back(origin + x * local.x + y * local.y + z * local.z);
    return points;
}

void LevelDocument::DragCrossSectionPoint(int keyframe, int point, const Ray& ray) {
    auto [x, y, z, origin] = CrossSectionAxes(keyframe);
    Vector3 local = CrossSection(keyframe).at(static_cast<size_t>(point));
    // The ray is cut with the section's plane at the point's own depth, so the point follows the
    // cursor across and up while its local z stays. The dot products then undo the sum made in
    // CrossSectionInWorld, which works because the axes are perpendicular unit vectors.
    Vector3 hit = OnPlane(ray, origin + z * local.z, z) - origin;
    MoveCrossSectionPoint(keyframe, {point, PointGroupIndex::Position},
                          Vector3(Vector3::Dot(hit, x), Vector3::Dot(hit, y), local.z));
}

void LevelDocument::SetKeyframeInterpolation(Curve3DEditMode mode, int keyframe,
                                             Marrowby::Quillon::KeyframeInterpolationMode interpolation) {
    ISamplerPoint& point = KeyframeOf(curve(), mode, keyframe);
    Record();
    point.SetInterpolationMode(interpolation);
    curve().RequestMeshUpdate();
}

bool LevelDocument::DeleteKeyframe(Curve3DEditMode mode, int keyframe) {
    Curve3D& track = curve();
    ISampler& profile = ProfileOf(track, mode);
    // The road needs at least one cross-section to be drawn from, so the last one is refused,
    // before Record. Other profiles have no such minimum here.
    if (mode == Curve3DEditMode::Extrude && profile.NumSelectables(track) <= 1) return false;
    std::vector<SelectableGUID> guids = {KeyframeOf(track, mode, keyframe).GetGUID()};
    Record();
    profile.Delete(guids, track);
    track.RequestMeshUpdate();
    return true;
}

MeshSettings LevelDocument::GetMeshSettings() {
    Curve3D& track = curve();
    auto colour = [](const Marrowby::Quillon::TextureLayer& layer) {
        // A layer without a material is reported as white.
        return layer.material ? layer.material->color : engine::Color::white();
    };
    return {track.type,
            track.ringPointCount,
            track.flatPointCount,
            track.vertexDensity,
            colour(track.mainTextureLayer),
            colour(track.backTextureLayer),
            colour(track.edgeTextureLayer),
            colour(track.endTextureLayer)};
}

void LevelDocument::SetMeshSettings(const MeshSettings& settings) {
    // The limits of the settings panel; the curve itself takes any value.
    auto refuse = [&](const char* field, const std::string& what) {
        throw engine::FieldError(file_ + ": Curve3D." + field + ": " + what);
    };
    // The checks run before Record and before the first assignment, so refused settings change
    // nothing and leave no undo step.
    if (settings.ringPointCount < 3) refuse("ringPointCount", "needs at least 3 points");
    if (settings.flatPointCount < 3) refuse("flatPointCount", "needs at least 3 points");
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(settings.vertexDensity > 0)) refuse("vertexDensity", "must be above 0");
    Record();
    Curve3D& track = curve();
    track.type = settings.type;
    track.ringPointCount = settings.ringPointCount;
    track.flatPointCount = settings.flatPointCount;
    track.vertexDensity = settings.vertexDensity;
    auto paint = [](Marrowby::Quillon::TextureLayer& layer, const engine::Color& colour) {
        // Layers may share a material: each gets its own so that one colour changes one layer.
        auto material =
            std::make_shared<engine::Material>(layer.material ? *layer.material : engine::Material{});
        material->color = colour;
        layer.material = std::move(material);
    };
    paint(track.mainTextureLayer, settings.mainColour);
    paint(track.backTextureLayer, settings.backColour);
    paint(track.edgeTextureLayer, settings.edgeColour);
    paint(track.endTextureLayer, settings.endColour);
    // paint has replaced the layers' material pointers, so the renderer has to be given the new
    // ones.
    track.WriteMaterialsToRenderer();
    track.RequestMeshUpdate();
}

// --- The objects

const std::string& LevelDocument::TemplateOf(int object) const {
    // The reference points into entries_, so it does not outlast a Drop, a DeleteObject or a
    // rebuild.
    return entries_.at(object)["template"].get_ref<const std::string&>();
}

engine::Component& LevelDocument::ComponentOf(int object, const std::string& component) {
    engine::Component* found = nullptr;
    // The whole tree below the object is searched, not just its root, and the first component of
    // that type name wins.
    objects_.at(object)->VisitTree(true, [&](engine::GameObject& o) {
        for (auto& c : o.components())
            if (!found && c->TypeName() == component) found = c.get();
    });
    if (!found) throw std::invalid_argument(TemplateOf(object) + " has no component " + component);
    return *found;
}

std::optional<Placement> LevelDocument::PlacementOf(int object) {
    const Json& entry = entries_.at(object);
    if (!entry.contains("components")) return std::nullopt;
    // The entry says which components to look at, but the values come from the live component,
    // because entries_ is not updated when an object moves. The first component with a distance
    // decides; an object without one, like the formation of a new level, has no placement.
    for (auto it = entry["components"].begin(); it != entry["components"].end(); ++it) {
        Json fields = StoredFieldsOf(ComponentOf(object, it.key()));
        if (!fields.contains(DISTANCE)) continue;
        Placement placement{it.key(), fields[DISTANCE].get<float>(), std::nullopt};
        // The leader's XOffset is its steering range, not a place.
        if (fields.contains(OFFSET)) placement.offset = fields[OFFSET].get<float>();
        return placement;
    }
    return std::nullopt;
}

void LevelDocument::WritePlacement(int object, float distance, std::optional<float> offset) {
    // The caller makes sure that the object has a placement; the optional is used unchecked.
    // Neither an undo step nor the object's new position is made here, so callers add Record and
    // Place or TrackChanged.
    Placement placement = *PlacementOf(object);
    engine::Component& component = ComponentOf(object, placement.component);
    Json fields = StoredFieldsOf(component);
    fields[DISTANCE] = distance;
    // Written only where the component has an offset field, so an object such as the leader is
    // given just the distance.
    if (offset && placement.offset) fields[OFFSET] = *offset;
    engine::JsonFieldReader::Read(fields, file_, [&](engine::FieldVisitor& v) { component.StoredFields(v); });
}

std::optional<int> LevelDocument::PickObject(const Ray& ray, float radius) {
    std::optional<int> best;
    float bestAlong = std::numeric_limits<float>::max();
    // Picks by the same rule as PickHandle: within radius, in front of the origin, nearest along
    // the ray. Objects without a placement are skipped, as they could not be dragged along the
    // road.
    for (int i = 0; i < ObjectCount(); ++i) {
        if (i == trackIndex_ || !PlacementOf(i)) continue;
        float along = 0;
        // Objects stand on the road: aim a little above their feet.
        Vector3 centre = objects_[i]->transform().position() + objects_[i]->transform().up() * 0.8f;
        if (RayDistance(ray, centre, along) > radius || along < 0 || along >= bestAlong) continue;
        bestAlong = along;
        best = i;
    }
    return best;
}

std::vector<int> LevelDocument::Drop(const PaletteItem& item, float distance, float offset) {
    // One step for the whole item, so a block of several rows and columns is undone at once.
    Record();
    std::vector<int> made;
    for (int row = 0; row < item.rows; ++row) {
        for (int column = 0; column < item.columns; ++column) {
            Json entry = {{"template", item.templateName}, {"components", item.components}};
            // Columns are centred on the offset: three of them 1.5 apart around 2 stand at 0.5, 2
            // and 3.5.
            float across = offset + (static_cast<float>(column) - static_cast<float>(item.columns - 1) / 2) *
                                        item.columnSpace;
            for (auto& [name, fields] : entry["components"].items()) {
                if (!fields.contains(DISTANCE)) continue;
                // Rows follow one another one track unit apart: three rows dropped at 36 stand at
                // 36, 37 and 38.
                fields[DISTANCE] = distance + static_cast<float>(row);
                if (fields.contains(OFFSET)) fields[OFFSET] = across;
            }
            // Built by the loader itself, so the entry meets the loader's checks, then moved into the level.
            Json single = {{"objects", Json::array({entry})}};
            engine::GameObject& holder =
                engine::ObjectTree::Instantiate(*world_, single, file_, "Dropped", nullptr);
            engine::GameObject& object = holder.transform().GetChild(0).gameObject();
            // Moved out before the holder is destroyed, or the new object would go with it.
            object.transform().SetParent(&root_->transform(), false);
            holder.SetActive(false);
            world_->Destroy(holder);
            // Entry and object are appended together, which keeps the two lists in step. Place
            // looks the object up by its index, so it has to come after both.
            entries_.push_back(entry);
            objects_.push_back(&object);
            made.push_back(ObjectCount() - 1);
            Place(ObjectCount() - 1);
        }
    }
    return made;
}

void LevelDocument::MoveObject(int object, float distance, float offset) {
    if (!PlacementOf(object)) return;
    Record();
    WritePlacement(object, distance, offset);
    Place(object);
}

void LevelDocument::DeleteObject(int object) {
    engine::GameObject& gone = *objects_.at(object);
    // Checked before Record, so the refusal leaves the level and the undo list alone.
    if (object == trackIndex_) throw std::invalid_argument("the track cannot be deleted");
    Record();
    // Out of the level's list at once; the world lets it go when it is rebuilt.
    gone.transform().SetParent(nullptr, true);
    gone.SetActive(false);
    world_->Destroy(gone);
    // Both lists lose the same index, and later objects move down by one. With the track at 3,
    // deleting object 1 makes it 2; indices a caller still holds shift in the same way.
    entries_.erase(entries_.begin() + object);
    objects_.erase(objects_.begin() + object);
    if (object < trackIndex_) --trackIndex_;
}

std::vector<FieldRow> LevelDocument::Fields(int object) {
    std::vector<FieldRow> rows;
    const Json& entry = entries_.at(object);
    if (!entry.contains("components")) return rows;
    // Lists the components the entry names, with live values. A component that the template adds
    // without an entry does not show up.
    for (auto it = entry["components"].begin(); it != entry["components"].end(); ++it) {
        Json fields = StoredFieldsOf(ComponentOf(object, it.key()));
        for (auto& [name, value] : fields.items()) rows.push_back({it.key(), name, value});
    }
    return rows;
}

std::optional<std::string> LevelDocument::SetField(int object, const std::string& component,
                                                   const std::string& field, const Json& value) {
    engine::Component& target = ComponentOf(object, component);
    Json before = StoredFieldsOf(target);
    // Checked here by name, so a misspelt field is answered with a message and the component stays
    // untouched.
    if (!before.contains(field))
        return TemplateOf(object) + ": " + component + ": unknown field '" + field + "'";
    Json after = before;
    after[field] = value;
    std::string place =
        file_ + ": objects[" + std::to_string(object) + "] (" + TemplateOf(object) + "): " + component;
    auto read = [&](const Json& fields) {
        engine::JsonFieldReader::Read(fields, place,
                                      [&](engine::FieldVisitor& v) { target.StoredFields(v); });
    };
    // The value is tried on the live component, because its StoredFields holds the limits. A
    // refused value may have been read in part, so the old fields are read back before the message
    // is returned. An empty result means success.
    try {
        read(after);
    } catch (const engine::FieldError& e) {
        read(before);
        return std::string(e.what());
    }
    // Recorded after the check, from the fields as they were.
    read(before);
    Record();
    read(after);
    // A field of the track can reshape the path, so the objects on it are placed again; a field of
    // another object affects that object alone.
    if (object == trackIndex_)
        TrackChanged();
    else
        Place(object);
    return std::nullopt;
}

// --- The file

Json LevelDocument::Authored() {
    // Authoring happens in a world of its own, made without the editing flag, so saving leaves the
    // open level and its undo steps as they are.
    engine::World scratch;
    RegisterContent(scratch);
    return AuthorLevel(scratch, Snapshot(), file_);
}

std::string LevelDocument::SaveText() {
    return engine::ObjectTree::Format(Authored());
}

void LevelDocument::SaveTo(const std::filesystem::path& path) {
    // Produced first, so a level that cannot be authored throws before either file is touched.
    std::string text = SaveText();
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        std::filesystem::path backup = path;
        // Saving over Road.json keeps the previous text as Road.json.bak and replaces the backup
        // of the save before.
        backup += ".bak";
        // The backup has to succeed before the level file is overwritten; if it fails, the
        // exception leaves the old file in place. WriteFileAtomically reports a problem by
        // returning its text, so an empty result means it was written.
        if (auto problem = engine::WriteFileAtomically(backup, engine::ReadTextFile(path, file_)))
            throw std::runtime_error("the previous file is not kept as " + backup.string() + ": " + *problem);
    }
    if (auto problem = engine::WriteFileAtomically(path, text))
        throw std::runtime_error(path.string() + " is not saved: " + *problem);
}
