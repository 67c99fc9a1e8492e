/*
 * Turns stored JSON into a curve and the curve into an engine mesh. ReadCurve finds the component,
 * reads its fields and recalculates the curve; BuildTrackMesh then runs the generator and moves
 * its arrays into the mesh. GroupNames has to be called with the curve in the same state as for
 * the mesh, or names and sub-meshes no longer match.
 */
#include "tools/quillon-mesh/TrackMesh.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "curve/mesh/MeshGenerator.h"
#include "curve/mesh/MeshGeneratorData.h"
#include "engine/core/JsonFields.h"

using Marrowby::Quillon::Curve3D;
using Json = nlohmann::ordered_json;

std::unique_ptr<Curve3D> LoadCurve(const std::string& path) {
    // For levels/Level3.json the name is Level3.json. Without a slash, npos + 1 wraps to 0 and the
    // whole path is kept.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return ReadCurve(engine::ReadTextFile(path, name), name);
}

std::unique_ptr<Curve3D> ReadCurve(const std::string& text, const std::string& name) {
    Json document = engine::ParseJson(text, name);
    if (!document.is_object()) throw std::runtime_error(name + ": expected a JSON object");

    // The document itself is taken as the component unless it has an objects key; place follows
    // the choice so that errors point to the right spot.
    const Json* stored = &document;
    std::string place = name + ": Curve3D";
    if (document.contains("objects")) {
        stored = nullptr;
        const Json& objects = document["objects"];
        // Stops at the first object with a Curve3D. If objects is not an array the loop does not
        // run, and the error below reports that no curve was found.
        for (size_t i = 0; objects.is_array() && i < objects.size() && !stored; ++i) {
            const Json& object = objects[i];
            if (!object.is_object() || !object.contains("components") || !object["components"].is_object() ||
                !object["components"].contains("Curve3D"))
                continue;
            stored = &object["components"]["Curve3D"];
            place = name + ": objects[" + std::to_string(i) + "] (" + object.value("template", "?") +
                    "): Curve3D";
        }
        if (!stored) throw std::runtime_error(name + ": no object has a Curve3D component");
    }
    if (!stored->is_object()) throw std::runtime_error(place + ": expected an object");
    auto curve = std::make_unique<Curve3D>();
    engine::JsonFieldReader::Read(*stored, place, [&](engine::FieldVisitor& v) { curve->StoredFields(v); });
    // Has to follow the reading, as it works from the stored fields.
    curve->Recalculate();
    return curve;
}

std::shared_ptr<engine::Mesh> BuildTrackMesh(const Curve3D& curve) {
    auto data = Marrowby::Quillon::MeshGeneratorData::FromCurve(curve);
    auto output = Marrowby::Quillon::MeshGenerator::GenerateMesh(*data);
    auto mesh = std::make_shared<engine::Mesh>();
    // Taken now because the vertices are moved away on the next line, and the texture coordinates
    // are compared with it later.
    const size_t count = output->vertices.size();
    mesh->SetVertices(std::move(output->vertices));
    mesh->SetSubMeshCount(output->submeshCount);
    for (int i = 0; i < output->submeshCount; ++i)
        mesh->SetTriangles(std::move((*output->submeshes)[static_cast<size_t>(i)]), i);
    // A tile without texture coordinates gives a mesh without them.
    if (output->uvs.size() == count) mesh->SetUV(std::move(output->uvs));
    mesh->SetColors32(std::move(output->colors));
    // Recalculating needs the vertices and triangles, so normals come last.
    if (output->autoRecalculateNormals)
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(std::move(output->normals));
    return mesh;
}

// The order main, back, edge, end has to match the order of the generated sub-meshes. Unused
// surfaces are skipped rather than left blank: a main layer with material Road and an edge without
// a material give main_Road, edge.
std::vector<std::string> GroupNames(const Curve3D& curve) {
    std::vector<std::string> names;
    auto add = [&](bool used, const char* group, const Marrowby::Quillon::TextureLayer& layer) {
        if (!used) return;
        names.push_back(layer.material && !layer.material->name.empty()
                            ? std::string(group) + "_" + layer.material->name
                            : group);
    };
    add(curve.ShouldUseMainTextureLayer(), "main", curve.mainTextureLayer);
    add(curve.ShouldUseBackTextureLayer(), "back", curve.backTextureLayer);
    add(curve.ShouldUseEdgeTextureLayer(), "edge", curve.edgeTextureLayer);
    add(curve.ShouldUseEndTextureLayer(), "end", curve.endTextureLayer);
    return names;
}
