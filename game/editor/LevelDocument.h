#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "curve/geometry/Curve3DEditMode.h"
#include "curve/geometry/PointGroupIndex.h"
#include "curve/samplers/KeyframeInterpolationMode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/world/World.h"

struct PaletteItem;

// A ray in world space, from the camera through a point of the screen.
struct Ray {
    engine::Vector3 origin;
    engine::Vector3 direction;
};

// A place on the road: the nearest (segment, time) of the path to a pick ray, its distance along the
// track, the world point there, and the lateral offset of the ray's crossing of the road's plane.
struct RoadPick {
    int segment = -1;
    float time = 0;
    float distance = 0;
    engine::Vector3 position;
    float offset = 0;
};

// One control point of the path: a group's position or one of its handles.
struct HandleRef {
    int group = -1;
    Marrowby::Quillon::PointGroupIndex which = Marrowby::Quillon::PointGroupIndex::Position;
    bool operator==(const HandleRef&) const = default;
};

// Where an object stands on the track: the component that stores it and its two values. Objects that
// only have a distance (the finish, the leader) have no offset.
struct Placement {
    std::string component;
    float distance = 0;
    std::optional<float> offset;
};

// One stored field of an object, as the inspector shows it.
struct FieldRow {
    std::string component;
    std::string name;
    nlohmann::ordered_json value;
};

// The mesh settings a designer changes; the rest of the curve's settings stay as they are.
struct MeshSettings {
    Marrowby::Quillon::MeshGenerationMode type = Marrowby::Quillon::MeshGenerationMode::Flat;
    int ringPointCount = 8;
    int flatPointCount = 3;
    float vertexDensity = 10;
    engine::Color mainColour;  // the road's top, its underside, its edges and its ends
    engine::Color backColour;
    engine::Color edgeColour;
    engine::Color endColour;
};

// A level being edited: the level built in a world in editing mode, where every object stands where
// authoring puts it, and plain operations on it. Every operation is one undo step; a drag opens one
// step with BeginChange and closes it with EndChange. Keyframes and objects keep their place along the
// road when point groups are inserted or deleted; moving a point keeps their distances.
//
// The world is rebuilt by undo and redo (generation() counts the rebuilds); it never runs a frame, so
// nothing plays in it.
class LevelDocument {
public:
    using Json = nlohmann::ordered_json;

    // Builds `document`; throws engine::FieldError naming `file`, the entry and the field, as the loader.
    LevelDocument(const Json& document, std::string file);
    static LevelDocument FromText(const std::string& text, std::string file);
    // A short playable road: a finish, a gate pair, a trap and an enemy cluster.
    static LevelDocument New();
    LevelDocument(LevelDocument&&) noexcept;
    LevelDocument& operator=(LevelDocument&&) noexcept;
    ~LevelDocument();

    const std::string& file() const { return file_; }
    engine::World& world() { return *world_; }
    int generation() const { return generation_; }
    Marrowby::Quillon::Curve3D& curve();
    const engine::Transform& trackTransform();

    // Hands a finished track mesh to the road; call once per frame in an interactive editor. A request
    // is made after every change of the track, its profiles or its mesh settings.
    void CollectMesh();

    // --- The track
    // The pick-ray closest-point query of the path; empty when the path has no segments.
    std::optional<RoadPick> PickRoad(const Ray& ray);
    // The control point nearest to the ray within `radius` world units of it, the nearest to the eye first.
    std::optional<HandleRef> PickHandle(const Ray& ray, float radius);
    engine::Vector3 HandlePosition(const HandleRef& handle);  // world space
    int GroupCount();
    // Moves a group's point or one handle to a world position; the handles go with their point.
    void MoveHandle(const HandleRef& handle, engine::Vector3 worldPosition);
    // Where a drag of a point that started at `anchor` is: on the track's plane through it, or, when
    // `vertical`, straight above or below it.
    engine::Vector3 DragTarget(const Ray& ray, engine::Vector3 anchor, bool vertical);
    // A new group at the picked place, split as the curve's splitInsertionBehaviour says; its index.
    int InsertGroup(const RoadPick& at);
    // False when the path would keep fewer than two groups.
    bool DeleteGroup(int group);
    void SetAutomaticTangents(bool on);
    void SetClosedLoop(bool closed);

    // --- The profiles, by edit mode (Rotation, Size, Extrude, Color, Arc, Thickness)
    // Inserts a keyframe at a distance with the profile's value there and switches the profile to its
    // keyframes; returns its index among the profile's keyframes in use.
    int InsertKeyframe(Marrowby::Quillon::Curve3DEditMode mode, float distance);
    int KeyframeCount(Marrowby::Quillon::Curve3DEditMode mode);
    float KeyframeDistance(Marrowby::Quillon::Curve3DEditMode mode, int keyframe);
    float KeyframeValue(Marrowby::Quillon::Curve3DEditMode mode, int keyframe);
    engine::Color KeyframeColour(int keyframe);
    Marrowby::Quillon::KeyframeInterpolationMode KeyframeInterpolation(
        Marrowby::Quillon::Curve3DEditMode mode, int keyframe);
    // The points of a cross-section of the extrude profile, in its plane.
    std::vector<engine::Vector3> CrossSection(int keyframe);
    // Returns the keyframe's new index, the keyframes being kept in order along the road.
    int MoveKeyframe(Marrowby::Quillon::Curve3DEditMode mode, int keyframe, float distance);
    // A float profile's value, limited to its range; a colour for the colour profile.
    void SetKeyframeValue(Marrowby::Quillon::Curve3DEditMode mode, int keyframe, float value);
    void SetKeyframeColour(int keyframe, engine::Color colour);
    // One point of a cross-section of the extrude profile, in the cross-section's plane.
    void MoveCrossSectionPoint(int keyframe, const HandleRef& handle, engine::Vector3 local);
    // The cross-section's points where the extrusion puts them: across the road at its keyframe.
    std::vector<engine::Vector3> CrossSectionInWorld(int keyframe);
    // Moves a cross-section's point to where the ray crosses the cross-section's plane.
    void DragCrossSectionPoint(int keyframe, int point, const Ray& ray);
    void SetKeyframeInterpolation(Marrowby::Quillon::Curve3DEditMode mode, int keyframe,
                                  Marrowby::Quillon::KeyframeInterpolationMode interpolation);
    // False for the last cross-section, which the extrusion needs.
    bool DeleteKeyframe(Marrowby::Quillon::Curve3DEditMode mode, int keyframe);
    MeshSettings GetMeshSettings();
    // Throws engine::FieldError for a value below its limit (counts of 3, a density of 0).
    void SetMeshSettings(const MeshSettings& settings);

    // --- The objects, by index in the level's list (the track is one of them)
    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    const std::string& TemplateOf(int object) const;
    engine::GameObject& ObjectAt(int object) const { return *objects_.at(object); }
    std::optional<Placement> PlacementOf(int object);
    // The object nearest to the ray within `radius` of its position; the track is never picked.
    std::optional<int> PickObject(const Ray& ray, float radius);
    // Drops a palette item on the road; the indexes of the objects it made.
    std::vector<int> Drop(const PaletteItem& item, float distance, float offset);
    // Moves an object along (distance) and across (offset, when it has one) the road.
    void MoveObject(int object, float distance, float offset);
    void DeleteObject(int object);
    // The stored fields of the object's components that the level lists, in the tables' order.
    std::vector<FieldRow> Fields(int object);
    // Checks the value with the loader's own table and checks; on an error changes nothing and
    // returns the loader's message, which names the field.
    std::optional<std::string> SetField(int object, const std::string& component, const std::string& field,
                                        const Json& value);

    // --- Undo and redo
    void BeginChange();
    void EndChange();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo();
    void Redo();

    // --- The file
    // The level as the loader reads it, every object placed: what is saved and what a play-test plays.
    // Throws engine::FieldError with the loader's reason when the loader would refuse it.
    Json Authored();
    // Authored() as the built-in levels are written.
    std::string SaveText();
    // Writes SaveText() to `path` through a temporary file and a rename, the previous file kept as
    // "<path>.bak". Throws engine::FieldError (refused) or std::runtime_error (not written).
    void SaveTo(const std::filesystem::path& path);

private:
    Json Snapshot();
    void Rebuild(const Json& document);
    // Starts an undo step unless one is open and already started.
    void Record();
    // The track changed: recalculated, every object placed again, a new mesh asked for.
    void TrackChanged();
    void Place(int object);
    // Writes an object's distance, and its offset when given and it has one, through its field table.
    void WritePlacement(int object, float distance, std::optional<float> offset);
    engine::Component& ComponentOf(int object, const std::string& component);
    // The axes the extrusion lays a cross-section's x, y and z along at its keyframe, and its origin.
    std::array<engine::Vector3, 4> CrossSectionAxes(int keyframe);

    std::string file_;
    std::unique_ptr<engine::World> world_;
    int generation_ = 0;
    Json entries_ = Json::array();  // the level's list, kept in step with objects_
    std::vector<engine::GameObject*> objects_;
    engine::GameObject* root_ = nullptr;
    int trackIndex_ = -1;
    std::vector<Json> undo_, redo_;
    bool changeOpen_ = false;
    bool changeRecorded_ = false;
    std::optional<Json> changeStart_;
};
