// quillon-mesh: writes the track mesh of a level file or a stored curve as a Wavefront OBJ, so that a
// level designer can open a track in any 3D viewer.
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "curve/mesh/MeshGenerationMode.h"
#include "tools/quillon-mesh/ObjExport.h"
#include "tools/quillon-mesh/TrackMesh.h"

using Marrowby::Quillon::MeshGenerationMode;

namespace {

// The limits are written out here as text, while the checks use the constants of Curve3D; a change
// there has to be repeated here.
constexpr const char* USAGE = R"(Usage: quillon-mesh INPUT [options]
Writes the track mesh of INPUT as a Wavefront OBJ: positions with vertex colours (v x y z r g b),
texture coordinates, normals and one group per sub-mesh (main, back, edge, end, with the material's
name). x is mirrored, as OBJ viewers are right-handed and the game is left-handed (windings are
reversed with it).

  INPUT              a level file (its first object with a Curve3D component) or a JSON object
                     holding a Curve3D's stored fields
  -o, --output FILE  write the OBJ to FILE (default: standard output)
  --mode MODE        HollowTube, Flat, Extrude, Cylinder, Mesh or NoMesh (default: the stored mode)
  --ring N           points per ring of a tube, cylinder or extrusion (2 to 1024)
  --flat N           points across a strip and a cylinder's flat face (2 to 1024)
  --density D        rings per 10 units of path (above 0, at most 1000; the spacing is at most 100)
  --help             show this text
)";

// A mistake in the command line: reported with a pointer to --help, exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty optional keeps the value stored in the curve, and an empty output means standard
// output.
struct Options {
    std::string input;
    std::string output;
    std::optional<MeshGenerationMode> mode;
    std::optional<int> ring, flat;
    std::optional<float> density;
    bool help = false;
};

// Accepts a whole number within the inclusive range of Curve3D. For 12abc, stoi reads two
// characters of five, and the difference in length rejects it.
int PointCount(const std::string& option, const std::string& text) {
    const auto [min, max] = Marrowby::Quillon::Curve3D::POINT_COUNT_RANGE;
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Empty text, text without digits and numbers too large for an int all end up here and get
        // the same message.
        used = 0;
    }
    if (used == 0 || used != text.size()) throw UsageError(option + ": '" + text + "' is not a whole number");
    if (value < min || value > max)
        throw UsageError(option + ": " + text + " is outside " + std::to_string(min) + " to " +
                         std::to_string(max));
    return value;
}

float Density(const std::string& text) {
    size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) throw UsageError("--density: '" + text + "' is not a number");
    const float max = Marrowby::Quillon::Curve3D::MAX_VERTEX_DENSITY;
    // Written as a negation because stof accepts nan, for which both comparisons are false; the
    // plain opposite test would let it through.
    if (!(value > 0 && value <= max))
        throw UsageError("--density: " + text + " is not above 0 and at most " +
                         std::to_string(static_cast<int>(max)));
    return value;
}

// Names have to match exactly, case included: Flat is found, flat is an error.
MeshGenerationMode Mode(const std::string& text) {
    const std::pair<const char*, MeshGenerationMode> modes[] = {
        {"HollowTube", MeshGenerationMode::HollowTube}, {"Flat", MeshGenerationMode::Flat},
        {"Extrude", MeshGenerationMode::Extrude},       {"NoMesh", MeshGenerationMode::NoMesh},
        {"Cylinder", MeshGenerationMode::Cylinder},     {"Mesh", MeshGenerationMode::Mesh},
    };
    for (const auto& [name, mode] : modes)
        if (text == name) return mode;
    throw UsageError("--mode: unknown mode '" + text +
                     "' (HollowTube, Flat, Extrude, Cylinder, Mesh, NoMesh)");
}

// Walks the arguments once, with options and the input in any order. A repeated option replaces
// the earlier value, but a second input is an error.
Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances i past the value, so the loop goes on with the argument after it. The value is
        // taken whatever it looks like, so --density -1 reaches Density and gets the message about
        // the range.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a mistake elsewhere on the line is still reported; help only
            // lifts the need for an input.
            options.help = true;
        } else if (arg == "-o" || arg == "--output") {
            options.output = value();
        } else if (arg == "--mode") {
            options.mode = Mode(value());
        } else if (arg == "--ring") {
            options.ring = PointCount(arg, value());
        } else if (arg == "--flat") {
            options.flat = PointCount(arg, value());
        } else if (arg == "--density") {
            options.density = Density(value());
        } else if (!arg.empty() && arg[0] == '-') {
            // Comes after the known options and before the input, so a lone dash is also refused
            // instead of being taken as a file name.
            throw UsageError("unknown option '" + arg + "'");
        } else if (options.input.empty()) {
            options.input = arg;
        } else {
            throw UsageError("one input only, got '" + options.input + "' and '" + arg + "'");
        }
    }
    if (!options.help && options.input.empty()) throw UsageError("no input file");
    return options;
}

}  // namespace

// Exit code 2 stands for a mistake in the command line, 1 for a failure in reading, building or
// writing, and 0 for success or help.
int main(int argc, char** argv) {
    Options options;
    try {
        options = Parse(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "quillon-mesh: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << USAGE;
        return 0;
    }
    try {
        auto curve = LoadCurve(options.input);
        // The overrides go in before both BuildTrackMesh and GroupNames, so the mesh and its names
        // come from the same settings.
        if (options.mode) curve->type = *options.mode;
        if (options.ring) curve->ringPointCount = *options.ring;
        if (options.flat) curve->flatPointCount = *options.flat;
        if (options.density) curve->vertexDensity = *options.density;
        std::shared_ptr<engine::Mesh> mesh;
        try {
            mesh = BuildTrackMesh(*curve);
        } catch (const std::exception& e) {
            // Adds the input's name to errors from building; those from LoadCurve name the file
            // already.
            throw std::runtime_error(options.input + ": the track mesh could not be built: " + e.what());
        }
        const std::string header = "track mesh of " + options.input + " by quillon-mesh";
        // The OBJ is alone on standard output, as messages go to the error stream, so it can be
        // piped on.
        if (options.output.empty()) {
            WriteObj(std::cout, *mesh, GroupNames(*curve), header);
            return std::cout ? 0 : 1;
        }
        // Opened only once the mesh exists, so an input that fails leaves an existing output file
        // untouched.
        std::ofstream out(options.output);
        if (!out) throw std::runtime_error("cannot write '" + options.output + "'");
        WriteObj(out, *mesh, GroupNames(*curve), header);
        // Closing writes out what is still buffered, so a full disk may show only here; the check
        // has to come after it.
        out.close();
        if (!out) throw std::runtime_error("writing '" + options.output + "' failed");
        std::cerr << "quillon-mesh: wrote " << mesh->vertices().size() << " vertices to " << options.output
                  << "\n";
    } catch (const std::exception& e) {
        std::cerr << "quillon-mesh: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
