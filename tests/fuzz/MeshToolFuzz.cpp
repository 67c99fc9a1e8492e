// quillon-mesh's input: a level file or a curve's stored data, turned into the track mesh and written
// as OBJ text, as the tool does.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "tools/quillon-mesh/ObjExport.h"
#include "tools/quillon-mesh/TrackMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    try {
        auto curve = ReadCurve(std::string(reinterpret_cast<const char*>(data), size), "level.json");
        auto mesh = BuildTrackMesh(*curve);
        std::ostringstream obj;
        WriteObj(obj, *mesh, GroupNames(*curve), "fuzz");
    } catch (const std::exception&) {
        // Refused input, with its message: what the tool prints.
    }
    return 0;
}
