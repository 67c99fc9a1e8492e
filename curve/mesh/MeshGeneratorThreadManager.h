#pragma once

#include <memory>

#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/MeshGeneratorOutput.h"

namespace Marrowby::Quillon {

class Curve3D;

// The one background thread that builds track meshes, shared by every curve component. Requests are
// generated one at a time in arrival order; results wait in a table keyed by the requesting component's
// instance id until that component collects them.
//
// The thread starts with the first request and sleeps while there is no work. It is stopped and joined
// at process exit (or by Shutdown), after the mesh it is building, if any.
class MeshGeneratorThreadManager {
public:
    // Main thread: snapshots `curve`, queues the snapshot and wakes the thread, or starts it.
    static void AddMeshGenerationRequest(const Curve3D& curve);
    // Main thread: takes out the result stored for `curve`. False when there is none; a true result
    // carries a null `output` when the generation failed (the error is in the log).
    static bool GetMeshResults(const Curve3D& curve, std::unique_ptr<MeshGeneratorOutput>& output);

    // Stops the thread after its current mesh and joins it; queued requests are dropped, stored
    // results kept. The next request starts a new thread.
    static void Shutdown();
    static bool IsThreadRunning();

private:
    // The body of the thread: waits for a snapshot, generates it, stores the result; until shut down.
    static void ThreadLoop();
};

}  // namespace Marrowby::Quillon
