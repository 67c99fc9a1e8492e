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

// Results by component instance id, safe for concurrent use. A null result marks a failed generation.
class ResultTable {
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

struct ThreadState {
    std::thread meshGenerationThread;
    // The monitor: guards the emptiness test, the wait and the dequeue, and the wake-up.
    std::mutex locker;
    std::condition_variable wake;
    bool stopping = false;
    GenerationQueue generationQueue;
    ResultTable resultDict;

    ThreadState() {
        // The thread may log while it is joined at exit, so the log must outlive this state; statics
        // die in the reverse order of their construction, and a capture makes the log's state now.
        engine::LogCapture touchTheLog;
    }
    ~ThreadState() { Stop(); }

    void Stop() {
        if (!meshGenerationThread.joinable()) return;
        {
            std::lock_guard lock(locker);
            stopping = true;
        }
        wake.notify_all();
        meshGenerationThread.join();
        meshGenerationThread = std::thread();
        stopping = false;
    }
};

ThreadState& State() {
    static ThreadState state;
    return state;
}

}  // namespace

void MeshGeneratorThreadManager::AddMeshGenerationRequest(const Curve3D& curve) {
    ThreadState& state = State();
    const bool isNew = !state.meshGenerationThread.joinable();
    state.generationQueue.Enqueue(MeshGeneratorData::FromCurve(curve));
    if (isNew) {
        // It finds the snapshot in the queue at once: no wake-up needed.
        state.meshGenerationThread = std::thread(&MeshGeneratorThreadManager::ThreadLoop);
        return;
    }
    { std::lock_guard lock(state.locker); }
    state.wake.notify_all();
}

bool MeshGeneratorThreadManager::GetMeshResults(const Curve3D& curve,
                                                std::unique_ptr<MeshGeneratorOutput>& output) {
    return State().resultDict.TryRemove(curve.GetInstanceID(), output);
}

void MeshGeneratorThreadManager::Shutdown() {
    ThreadState& state = State();
    state.Stop();
    state.generationQueue.Clear();
}

bool MeshGeneratorThreadManager::IsThreadRunning() {
    return State().meshGenerationThread.joinable();
}

void MeshGeneratorThreadManager::ThreadLoop() {
    ThreadState& state = State();
    for (;;) {
        std::unique_ptr<MeshGeneratorData> snapshot;
        {
            std::unique_lock lock(state.locker);
            state.wake.wait(lock, [&] { return state.stopping || !state.generationQueue.IsEmpty(); });
            if (state.stopping) return;
            snapshot = state.generationQueue.TryDequeue();
        }
        if (!snapshot) continue;
        const int key = snapshot->currentlyGeneratingForCurveId;
        std::unique_ptr<MeshGeneratorOutput> output;
        try {
            output = MeshGenerator::GenerateMesh(*snapshot);
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        }
        state.resultDict.TryAdd(key, std::move(output));
    }
}

}  // namespace Marrowby::Quillon
