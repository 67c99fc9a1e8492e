/*
 * Drives an audio source through a world's frames and checks when it counts as playing. The clips
 * hold a constant value, since only their length matters here, and time moves in frames of 0.1
 * seconds, so each expectation is a sum of frames against a clip's length. The world owns the
 * backend that plays the voices, and the later tests swap it to see what the source and the mute
 * setting pass on.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

std::shared_ptr<const AudioClip> ClipOf(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    // The length comes from the sample count: 0.5 seconds is half of SAMPLE_RATE samples.
    clip->samples.assign(static_cast<size_t>(seconds * AudioClip::SAMPLE_RATE), 0.1f);
    return clip;
}

// Passes to a silent backend and keeps what it was asked, as a device backend would see it.
class RecordingBackend : public engine::SilentAudioBackend {
public:
    // The list belongs to the test and must outlive the backend. It is kept by reference because
    // the world takes ownership of the backend, and the test still needs to read what was
    // recorded.
    explicit RecordingBackend(std::vector<float>& volumes) : volumes_(volumes) {}
    int Play(const AudioClip& clip, float volume) override {
        volumes_.push_back(volume);
        return SilentAudioBackend::Play(clip, volume);
    }

private:
    std::vector<float>& volumes_;
};

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { source.clip = ClipOf(0.5f); }

    // Frames of a tenth of a second; the time scale does not matter to sound.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(0.1f);
    }

    engine::World world;
    // Must stay below the world, because members are initialised in the order of declaration and
    // this one is created from it.
    AudioSource& source = world.CreateGameObject("bow").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInUnscaledTime) {
    // With the time scale at 0 the scaled time stands still, so the clip can only end if sound
    // follows unscaled time.
    world.time().timeScale = 0;
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    Run(4);
    EXPECT_TRUE(source.isPlaying()) << "0.4 of 0.5 seconds";
    // Brings the total to 0.6 seconds, past the clip's 0.5.
    Run(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEnds) {
    source.Play();
    Run(3);
    source.Play();  // from the start again: a full 0.5 seconds from here
    // Without the restart this would be 0.7 seconds in and over; counted from the second Play it
    // is 0.4.
    Run(4);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.Stop();  // stopping twice is harmless
    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying()) << "hiding the source stops it";
}

TEST_F(AudioSourceTest, SourcesPlayOnTheirOwnVoices) {
    auto& hit = world.CreateGameObject("hit").AddComponent<AudioSource>();
    hit.clip = ClipOf(0.2f);
    source.Play();
    hit.Play();
    // 0.3 seconds lies between the two lengths, 0.2 and 0.5, so exactly one source should have
    // ended.
    Run(3);
    EXPECT_FALSE(hit.isPlaying());
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipLogsAndPlaysNothing) {
    source.clip.reset();
    engine::LogCapture log;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // The message names the game object, so a reader of the log can find the source that lacks a
    // clip.
    EXPECT_TRUE(log.Contains("'bow'"));
}

TEST_F(AudioSourceTest, TheAppsBackendTakesOver) {
    source.Play();
    std::vector<float> volumes;
    world.audio().SetBackend(std::make_unique<RecordingBackend>(volumes));
    EXPECT_FALSE(source.isPlaying()) << "a voice of the old backend is gone with it";
    source.volume = 0.4f;
    source.Play();
    EXPECT_EQ(volumes, std::vector<float>{0.4f});
    EXPECT_TRUE(source.isPlaying());
    EXPECT_THROW(world.audio().SetBackend(nullptr), std::invalid_argument);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndMutingHoldsAcrossBackends) {
    // ClipOf returns a clip that cannot be changed, so a copy is made to set the loop flag on.
    auto loop = std::make_shared<AudioClip>(*ClipOf(0.5f));
    loop->loop = true;
    source.clip = loop;
    source.Play();
    Run(20);
    EXPECT_TRUE(source.isPlaying()) << "four times its length on";
    source.Stop();
    EXPECT_FALSE(source.isPlaying());

    world.audio().SetMuted(true);
    auto device = std::make_unique<engine::SilentAudioBackend>();
    // Ownership moves to the world on the next line; this plain pointer stays valid only as long
    // as the world keeps that backend.
    auto* seen = device.get();
    world.audio().SetBackend(std::move(device));
    EXPECT_EQ(seen->masterVolume(), 0) << "the new backend starts muted";
    world.audio().SetMuted(false);
    EXPECT_EQ(seen->masterVolume(), 1);
}

}  // namespace
