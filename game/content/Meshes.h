#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

// Simple solids for the bodies of the game's objects, in local units, with outward-facing triangles and
// computed normals. Every call makes a new mesh; templates keep the ones they share.
namespace Meshes {

using MeshPtr = std::shared_ptr<engine::Mesh>;

MeshPtr Box(const engine::Vector3& size, const engine::Vector3& center = {});
// Round side along the y axis, flat caps.
MeshPtr Cylinder(float radius, float height, const engine::Vector3& center = {}, int sides = 16);
// A round side along the y axis with open ends, for parts too thin for their ends to show.
MeshPtr Tube(float radius, float height, const engine::Vector3& center = {}, int sides = 6);
// Along the y axis, `height` end to end including the two half-balls; below 2 x radius it is a ball.
MeshPtr Capsule(float radius, float height, const engine::Vector3& center = {}, int sides = 12);
MeshPtr Sphere(float radius, const engine::Vector3& center = {}, int sides = 12);
// A flat rectangle in the x-z plane facing up.
MeshPtr Plane(float width, float depth, const engine::Vector3& center = {});
// A flat board in the x-z plane facing up, of columns x rows squares in two colours (vertex colours).
MeshPtr Checkerboard(float width, float depth, int columns, int rows, engine::Color32 dark,
                     engine::Color32 light);
// One mesh from several, each placed by its matrix, in one sub-mesh.
MeshPtr Merge(const std::vector<std::pair<MeshPtr, engine::Matrix4x4>>& parts);

}  // namespace Meshes
