#include "curve/mesh/MeshGeneratorThreadManager.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "curve/geometry/Curve3D.h"
#include "curve/mesh/MeshGenerator.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"

namespace Marrowby::Quillon {

namespace {

// First in, first out, safe for concurrent use.
class GenerationQueue {
public:
    void Enqueue(std::unique_ptr<MeshGeneratorData> data) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(data));
    }
    bool IsEmpty() {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }
    std::unique_ptr<MeshGeneratorData> TryDequeue() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return nullptr;
        auto data = std::move(items_.front());
        items_.pop_front();
        return data;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }

private:
    std::mutex mutex_;
    std::deque<std::unique_ptr<MeshGeneratorData>> items_;
};

}  // namespace

// Results by component instance id, safe for concurrent use. A null result marks a failed generation.
class MeshGeneratorThreadManager::ResultTable {
public:
    // Keeps an older uncollected result: the new one is dropped.
    void TryAdd(int key, std::unique_ptr<MeshGeneratorOutput> output) {
        std::lock_guard lock(mutex_);
        results_.try_emplace(key, std::move(output));
    }
    bool TryRemove(int key, std::unique_ptr<MeshGeneratorOutput>& output) {
        std::lock_guard lock(mutex_);
        auto it = results_.find(key);
        if (it == results_.end()) return false;
        output = std::move(it->second);
        results_.erase(it);
        return true;
    }

private:
    std::mutex mutex_;
    std::map<int, std::unique_ptr<MeshGeneratorOutput>> results_;
};

// One run of the thread: its queue and monitor, shared with it.
struct MeshGeneratorThreadManager::Worker {
    std::thread thread;
    // The monitor: guards the emptiness test, the wait and the dequeue, and the wake-up.
    std::mutex locker;
    std::condition_variable wake;
    bool stopping = false;
    GenerationQueue generationQueue;

    // The body of the thread: waits for a snapshot, generates it, stores the result; until stopped.
    static void Loop(std::shared_ptr<Worker> worker, std::shared_ptr<ResultTable> results) {
        for (;;) {
            std::unique_ptr<MeshGeneratorData> snapshot;
            {
                std::unique_lock lock(worker->locker);
                worker->wake.wait(lock,
                                  [&] { return worker->stopping || !worker->generationQueue.IsEmpty(); });
                if (worker->stopping) return;
                snapshot = worker->generationQueue.TryDequeue();
            }
            if (!snapshot) continue;
            const int key = snapshot->currentlyGeneratingForCurveId;
            std::unique_ptr<MeshGeneratorOutput> output;
            try {
                output = MeshGenerator::GenerateMesh(*snapshot);
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            }
            results->TryAdd(key, std::move(output));
        }
    }
};

MeshGeneratorThreadManager::MeshGeneratorThreadManager()
    : worker_(std::make_shared<Worker>()), results_(std::make_shared<ResultTable>()) {}

MeshGeneratorThreadManager::~MeshGeneratorThreadManager() {
    Shutdown();
}

MeshGeneratorThreadManager& MeshGeneratorThreadManager::Of(engine::World& world) {
    return world.context().Get<MeshGeneratorThreadManager>();
}

void MeshGeneratorThreadManager::AddMeshGenerationRequest(const Curve3D& curve) {
    const bool isNew = !worker_->thread.joinable();
    worker_->generationQueue.Enqueue(MeshGeneratorData::FromCurve(curve));
    if (isNew) {
        // It finds the snapshot in the queue at once: no wake-up needed.
        worker_->thread = std::thread(&Worker::Loop, worker_, results_);
        return;
    }
    { std::lock_guard lock(worker_->locker); }
    worker_->wake.notify_all();
}

bool MeshGeneratorThreadManager::GetMeshResults(const Curve3D& curve,
                                                std::unique_ptr<MeshGeneratorOutput>& output) {
    return results_->TryRemove(curve.GetInstanceID(), output);
}

void MeshGeneratorThreadManager::Shutdown() {
    worker_->generationQueue.Clear();
    if (!worker_->thread.joinable()) return;
    {
        std::lock_guard lock(worker_->locker);
        worker_->stopping = true;
    }
    worker_->wake.notify_all();
#ifdef __EMSCRIPTEN__
    // Never waited for on the page's thread: the thread ends by itself, holding its own share.
    worker_->thread.detach();
#else
    worker_->thread.join();
#endif
    worker_ = std::make_shared<Worker>();
}

bool MeshGeneratorThreadManager::IsThreadRunning() const {
    return worker_->thread.joinable();
}

}  // namespace Marrowby::Quillon
