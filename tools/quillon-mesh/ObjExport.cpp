/*
 * Writes the vertex, texture and normal lists first and the faces after them, group by group. The
 * lists run in parallel, so one index serves a corner in all three. Positions and normals are both
 * mirrored in x, to stay consistent with each other.
 */
#include "tools/quillon-mesh/ObjExport.h"

#include <string>

void WriteObj(std::ostream& out, const engine::Mesh& mesh, const std::vector<std::string>& groupNames,
              const std::string& header) {
    out << "# " << header << "\n";
    const auto& vertices = mesh.vertices();
    const auto& colors = mesh.colors32();
    const bool hasUV = !mesh.uv().empty();
    const bool hasNormals = !mesh.normals().empty();
    out << "# " << vertices.size() << " vertices, " << mesh.subMeshCount() << " groups\n";
    for (size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vector3& v = vertices[i];
        // Subtracting from zero keeps an x of 0 from being printed as -0, which a plain minus
        // would give.
        out << "v " << 0.0f - v.x << ' ' << v.y << ' ' << v.z;
        if (!colors.empty()) {
            // Colours are either absent or present for every vertex.
            const engine::Color c = colors[i].ToColor();
            out << ' ' << c.r << ' ' << c.g << ' ' << c.b;
        }
        out << '\n';
    }
    for (const engine::Vector2& uv : mesh.uv()) out << "vt " << uv.x << ' ' << uv.y << '\n';
    for (const engine::Vector3& n : mesh.normals())
        out << "vn " << 0.0f - n.x << ' ' << n.y << ' ' << n.z << '\n';

    // OBJ counts from 1, so index 0 becomes 1/1/1, or 1//1 when there are normals but no texture
    // coordinates.
    auto corner = [&](uint32_t index) {
        const std::string i = std::to_string(index + 1);
        if (hasUV && hasNormals) return i + '/' + i + '/' + i;
        if (hasUV) return i + '/' + i;
        if (hasNormals) return i + "//" + i;
        return i;
    };
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const size_t index = static_cast<size_t>(s);
        out << "g " << (index < groupNames.size() ? groupNames[index] : "submesh" + std::to_string(s))
            << '\n';
        // A triangle 0, 1, 2 comes out as 3 2 1; one or two leftover indices at the end are
        // ignored.
        const auto& triangles = mesh.GetTriangles(s);
        // Mirroring turns each triangle's winding round, so the corners are written in reverse.
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            out << "f " << corner(triangles[t + 2]) << ' ' << corner(triangles[t + 1]) << ' '
                << corner(triangles[t]) << '\n';
    }
}
