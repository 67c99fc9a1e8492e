#pragma once

#include <memory>

#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/MeshGeneratorOutput.h"

namespace engine {
class World;
}

namespace Marrowby::Quillon {

class Curve3D;

// The background thread that builds track meshes for every curve component of one world (Of(world)).
// Requests are generated one at a time in arrival order; results wait in a table keyed by the
// requesting component's instance id until that component collects them.
//
// The thread starts with the first request and sleeps while there is no work. It is stopped after the
// mesh it is building, if any, when its world goes (or by Shutdown): joined on the desktop; in the
// browser it is left to end on its own, since the page's thread must never wait for a worker.
class MeshGeneratorThreadManager {
public:
    MeshGeneratorThreadManager();
    MeshGeneratorThreadManager(const MeshGeneratorThreadManager&) = delete;
    MeshGeneratorThreadManager& operator=(const MeshGeneratorThreadManager&) = delete;
    ~MeshGeneratorThreadManager();

    // The world's manager, made on first use; its thread starts with the first request.
    static MeshGeneratorThreadManager& Of(engine::World& world);

    // Main thread: snapshots `curve`, queues the snapshot and wakes the thread, or starts it.
    void AddMeshGenerationRequest(const Curve3D& curve);
    // Main thread: takes out the result stored for `curve`. False when there is none; a true result
    // carries a null `output` when the generation failed (the error is in the log).
    bool GetMeshResults(const Curve3D& curve, std::unique_ptr<MeshGeneratorOutput>& output);

    // Stops the thread after its current mesh; queued requests are dropped, stored results kept. The
    // next request starts a new thread.
    void Shutdown();
    bool IsThreadRunning() const;

private:
    struct Worker;
    class ResultTable;
    // Both shared with the thread, so that a thread left to finish (in the browser) outlives nothing
    // it uses.
    std::shared_ptr<Worker> worker_;
    std::shared_ptr<ResultTable> results_;
};

}  // namespace Marrowby::Quillon
