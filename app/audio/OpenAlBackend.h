#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

// Plays clips on the default sound device through OpenAL. A fixed pool of sources bounds how many
// voices sound at once; a Play while all of them are busy is dropped (voice 0).
class OpenAlBackend : public engine::AudioBackend {
public:
    static constexpr int SOURCE_COUNT = 16;

    // Null when no device or context can be had (no sound card): the caller keeps its silent backend.
    static std::unique_ptr<OpenAlBackend> Open();
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    int Play(const engine::AudioClip& clip, float volume) override;
    bool IsPlaying(int voice) const override;
    void Stop(int voice) override;
    void Update(float unscaledDeltaTime) override;
    void SetMasterVolume(float volume) override;

private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources);

    ALuint BufferFor(const engine::AudioClip& clip);
    // The pool slot playing this voice, or -1.
    int SlotOf(int voice) const;

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> sources_;
    std::vector<int> voices_;  // per source: the voice it plays, 0 when free
    // Converted once per clip; a clip is known by its address and its length.
    std::map<std::pair<const engine::AudioClip*, size_t>, ALuint> buffers_;
    int nextVoice_ = 1;
};
