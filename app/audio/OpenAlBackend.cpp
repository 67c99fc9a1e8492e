/*
 * Plays each clip through one source from a fixed pool and hands callers an integer voice number
 * instead of the source. Open gets device, context and sources in that order, or releases what it
 * has and returns null. voices_ runs parallel to sources_: Play writes a number into a free slot,
 * and Stop and Update set it back to 0. Update has to run regularly, because a clip that ends by
 * itself gives up its slot only there.
 */
#include "app/audio/OpenAlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Without a sound card ALSA writes its own complaints to stderr while the device opens (OpenAL Soft's
// log level does not reach it); the game reports the missing sound in one line instead.
ALCdevice* OpenDefaultDeviceQuietly() {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    // Redirected only when both descriptors exist: without the saved copy, stderr could not be put
    // back.
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return device;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    // OpenAL Soft logs every backend it tries and more; a machine without a sound card is normal here.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = OpenDefaultDeviceQuietly();
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::vector<ALuint> sources(SOURCE_COUNT);
    // alGetError clears what it returns, so this drops an older error and the next check speaks
    // for alGenSources alone.
    alGetError();
    alGenSources(SOURCE_COUNT, sources.data());
    if (alGetError() != AL_NO_ERROR) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, std::move(sources)));
}

// voices_ takes its size from sources_, not from the moved-from parameter, so sources_ must stay
// declared before it.
OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
    : device_(device), context_(context), sources_(std::move(sources)), voices_(sources_.size(), 0) {}

// Sources go before buffers, since a buffer still attached to a source cannot be deleted; the
// context goes after both, because AL calls need it current.
OpenAlBackend::~OpenAlBackend() {
    for (ALuint source : sources_) alSourceStop(source);
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (const auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenAlBackend::BufferFor(const engine::AudioClip& clip) {
    auto key = std::make_pair(&clip, clip.samples.size());
    if (auto found = buffers_.find(key); found != buffers_.end()) return found->second;
    std::vector<int16_t> pcm(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](float s) {
        // Clamping comes first because a louder sample would not fit 16 bits: 1.5 becomes 32767,
        // -1 becomes -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 engine::AudioClip::SAMPLE_RATE);
    buffers_.emplace(key, buffer);
    return buffer;
}

int OpenAlBackend::SlotOf(int voice) const {
    // Zero marks free slots, so searching for it would find an idle source.
    if (voice == 0) return -1;
    auto found = std::find(voices_.begin(), voices_.end(), voice);
    return found == voices_.end() ? -1 : static_cast<int>(found - voices_.begin());
}

int OpenAlBackend::Play(const engine::AudioClip& clip, float volume) {
    if (clip.samples.empty()) return 0;
    auto free = std::find(voices_.begin(), voices_.end(), 0);
    if (free == voices_.end()) return 0;
    auto slot = static_cast<size_t>(free - voices_.begin());
    ALuint source = sources_[slot];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
    alSourcei(source, AL_LOOPING, clip.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    // Numbers count up, so a caller with an old number cannot stop the sound that later took the
    // slot.
    voices_[slot] = nextVoice_++;
    return voices_[slot];
}

bool OpenAlBackend::IsPlaying(int voice) const {
    int slot = SlotOf(voice);
    if (slot < 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[slot], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlBackend::Stop(int voice) {
    int slot = SlotOf(voice);
    if (slot < 0) return;
    alSourceStop(sources_[slot]);
    voices_[slot] = 0;
}

void OpenAlBackend::Update(float) {
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (voices_[i] == 0) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
        // A looping source does not stop by itself and keeps its slot until Stop.
        if (state == AL_STOPPED) voices_[i] = 0;
    }
}

void OpenAlBackend::SetMasterVolume(float volume) {
    alListenerf(AL_GAIN, std::max(volume, 0.0f));
}
