#pragma once

#include <memory>
#include <string>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "engine/render/Mesh.h"

// Reads the curve component stored in a file: a level file (its first object with a Curve3D) or the
// component's stored fields alone. std::runtime_error naming the file and what is wrong.
std::unique_ptr<Marrowby::Quillon::Curve3D> LoadCurve(const std::string& path);
// The same from the text of a file called `name`.
std::unique_ptr<Marrowby::Quillon::Curve3D> ReadCurve(const std::string& text, const std::string& name);

// The track mesh as the game shows it, generated on this thread.
std::shared_ptr<engine::Mesh> BuildTrackMesh(const Marrowby::Quillon::Curve3D& curve);

// "main_Road", "back", ...: the surface group of each sub-mesh and its material's name.
std::vector<std::string> GroupNames(const Marrowby::Quillon::Curve3D& curve);
