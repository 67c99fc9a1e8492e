/*
 * Generates clips in code and measures their samples, since a test cannot listen to them.
 * Loudness, peak, zero crossings and the step between neighbouring samples stand in for audible,
 * soft, pitched and free of clicks. The table of clips is shared by the check on levels and the
 * check on seeds, so a clip added to it gets both. The music loop is measured apart, because it
 * has to be smooth where its end meets its start rather than silent at both.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace ClipSynth = engine::ClipSynth;
using engine::AudioClip;

namespace {

float Rms(const AudioClip& clip) {
    // Summed as a double, because adding many small squares in a float would lose precision as the
    // sum grows.
    double sum = 0;
    for (float s : clip.samples) sum += double(s) * s;
    return static_cast<float>(std::sqrt(sum / clip.samples.size()));
}

float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

struct ClipCase {
    const char* name;
    std::function<AudioClip(uint32_t seed)> make;
    float seconds;
};

const ClipCase CLIP_CASES[] = {
    {"bow twang", [](uint32_t seed) { return ClipSynth::Pluck(330, 0.3f, 0.25f, seed); }, 0.25f},
    {"hit", [](uint32_t seed) { return ClipSynth::Thud(0.18f, seed); }, 0.18f},
    {"win jingle",
     [](uint32_t seed) {
         return ClipSynth::Arpeggio({523.25f, 659.25f, 783.99f, 1046.5f}, 0.15f, seed);
     },
     0.6f},
};

TEST(ClipSynth, ClipsAreAudibleSoftAndStartAndEndAtRest) {
    for (const ClipCase& c : CLIP_CASES) {
        SCOPED_TRACE(c.name);
        AudioClip clip = c.make(1);
        // The length may be off by one sample, which leaves room for rounding seconds to a whole
        // number of samples.
        EXPECT_NEAR(clip.Length(), c.seconds, 1.0f / AudioClip::SAMPLE_RATE);
        EXPECT_GT(Rms(clip), 0.05f) << "not silence";
        EXPECT_LT(Peak(clip), 1.0f);
        EXPECT_FALSE(clip.name.empty());
        // No click: the first and last samples are at rest.
        EXPECT_LT(std::fabs(clip.samples.front()), 1e-3f);
        EXPECT_LT(std::fabs(clip.samples.back()), 1e-3f);
        // Stops at the first bad sample instead of reporting thousands of them.
        for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(ClipSynth, SeedsGiveRepeatableVariants) {
    for (const ClipCase& c : CLIP_CASES) {
        SCOPED_TRACE(c.name);
        AudioClip first = c.make(1), again = c.make(1), second = c.make(2);
        EXPECT_EQ(first.samples, again.samples);
        // Must hold before the loop below, which indexes both clips by the length of the first.
        ASSERT_EQ(first.samples.size(), second.samples.size());
        double difference = 0;
        for (size_t i = 0; i < first.samples.size(); ++i)
            difference += std::fabs(first.samples[i] - second.samples[i]);
        // The mean difference per sample has to pass 0.01, so a seed that changed only a few
        // samples would not be enough.
        EXPECT_GT(difference / first.samples.size(), 0.01) << "variants sound alike";
    }
}

TEST(ClipSynth, PluckPitchFalls) {
    // Zero crossings per second near the start and near the end, as a rough pitch.
    AudioClip clip = ClipSynth::Pluck(440, 0.5f, 0.4f, 3);
    auto crossings = [&](size_t begin, size_t end) {
        int count = 0;
        // A crossing is a change of sign between neighbours. A tone crosses zero twice per cycle,
        // so 440 Hz gives about 44 crossings in a twentieth of a second.
        for (size_t i = begin + 1; i < end; ++i) count += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
        return count;
    };
    size_t window = AudioClip::SAMPLE_RATE / 20;
    size_t n = clip.samples.size();
    // Both windows are equally long, so their counts compare directly as pitches. The early one
    // skips the first 200 samples and the late one stops a window short of the end; the early
    // count must be more than 1.4 times the late one.
    EXPECT_GT(crossings(200, 200 + window), crossings(n - 2 * window, n - window) * 1.4);
}

TEST(ClipSynth, TheMusicLoopsWithoutASeam) {
    AudioClip music = ClipSynth::MusicLoop(100);
    EXPECT_TRUE(music.loop);
    // At 100 beats per minute a beat lasts 60 / 100 = 0.6 seconds, so 16 beats take 9.6.
    EXPECT_NEAR(music.Length(), 16 * 0.6f, 1e-3f) << "four bars of four beats";
    EXPECT_GT(Rms(music), 0.03f);
    EXPECT_LE(Peak(music), 0.31f) << "soft, under the game's own sounds";
    // Across the seam the wave moves no more than it does anywhere inside: no click where it starts over.
    float steepest = 0;
    for (size_t i = 1; i < music.samples.size(); ++i)
        steepest = std::max(steepest, std::fabs(music.samples[i] - music.samples[i - 1]));
    // On a loop the last sample is followed by the first, so that step is held to the largest step
    // found inside the clip.
    EXPECT_LE(std::fabs(music.samples.front() - music.samples.back()), steepest);
    // A loop that faded to rest at both ends would pass the seam check too; a first sample away
    // from zero rules that out.
    EXPECT_GT(std::fabs(music.samples.front()), 1e-4f) << "the notes ringing at the end go on at the start";
}

TEST(ClipSynth, RefusesBadArgumentsNamingThem) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* mentions;
    };
    // Each message must contain the name of the argument at fault. NaN has its own case because
    // every ordered comparison with it is false, so a plain "not above zero" test would let it
    // through. For a list the index counts from 0: in {440, -2} the second note is "notes[1]".
    const Case cases[] = {
        {"zero frequency", [] { ClipSynth::Pluck(0, 0.3f, 0.2f, 1); }, "frequency"},
        {"frequency above Nyquist", [] { ClipSynth::Pluck(30000, 0.3f, 0.2f, 1); }, "frequency"},
        {"drop of 1", [] { ClipSynth::Pluck(440, 1, 0.2f, 1); }, "drop"},
        {"negative drop", [] { ClipSynth::Pluck(440, -0.1f, 0.2f, 1); }, "drop"},
        {"no length", [] { ClipSynth::Thud(0, 1); }, "seconds"},
        {"NaN length", [] { ClipSynth::Thud(std::nanf(""), 1); }, "seconds"},
        {"no notes", [] { ClipSynth::Arpeggio({}, 0.1f); }, "notes"},
        {"bad note",
         [] {
             ClipSynth::Arpeggio({440, -2}, 0.1f);
         },
         "notes[1]"},
        {"no note length", [] { ClipSynth::Arpeggio({440}, 0); }, "noteSeconds"},
        {"music at no tempo", [] { ClipSynth::MusicLoop(0); }, "beatsPerMinute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
