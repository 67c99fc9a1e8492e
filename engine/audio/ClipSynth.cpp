#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine::ClipSynth {

namespace {

constexpr float MAX_SECONDS = 30;
constexpr float NYQUIST = AudioClip::SAMPLE_RATE / 2.0f;
constexpr float TWO_PI = 2 * Mathf::PI;

// A small fixed generator so the same seed gives the same clip on every platform.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) state_ = 1;
    }
    // Uniform in [0, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    // Uniform in [-1, 1).
    float Signed() { return Next() * 2 - 1; }

private:
    uint32_t state_;
};

void CheckSeconds(const char* where, const char* argument, float seconds) {
    if (!(seconds > 0 && seconds <= MAX_SECONDS))
        throw std::invalid_argument(std::string("ClipSynth.") + where + ": " + argument + " must be in (0, " +
                                    std::to_string(MAX_SECONDS) + "] seconds, is " + std::to_string(seconds));
}

void CheckFrequency(const char* where, const char* argument, float hz) {
    if (!(hz > 0 && hz < NYQUIST))
        throw std::invalid_argument(std::string("ClipSynth.") + where + ": " + argument + " must be in (0, " +
                                    std::to_string(NYQUIST) + ") Hz, is " + std::to_string(hz));
}

size_t SampleCount(float seconds) {
    return std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * AudioClip::SAMPLE_RATE)));
}

// Raised-cosine ramps at both ends of [begin, end) so that the sound starts and stops at rest.
void Fade(std::vector<float>& samples, size_t begin, size_t end, float inSeconds, float outSeconds) {
    size_t length = end - begin;
    size_t in = std::min(length / 4, static_cast<size_t>(inSeconds * AudioClip::SAMPLE_RATE));
    size_t out = std::min(length / 4, static_cast<size_t>(outSeconds * AudioClip::SAMPLE_RATE));
    for (size_t i = 0; i < in; ++i)
        samples[begin + i] *=
            0.5f - 0.5f * std::cos(Mathf::PI * static_cast<float>(i) / static_cast<float>(in));
    for (size_t i = 0; i < out; ++i)
        samples[end - 1 - i] *=
            0.5f - 0.5f * std::cos(Mathf::PI * static_cast<float>(i) / static_cast<float>(out));
}

// Scales to the given peak: soft and well below clipping whatever the mix added up to.
void Normalize(std::vector<float>& samples, float peak) {
    float max = 0;
    for (float s : samples) max = std::max(max, std::fabs(s));
    if (max <= 0) return;
    for (float& s : samples) s *= peak / max;
}

std::string Hz(float hz) {
    return std::to_string(static_cast<int>(std::lround(hz)));
}

}  // namespace

AudioClip Pluck(float frequency, float drop, float seconds, uint32_t seed) {
    CheckFrequency("Pluck", "frequency", frequency);
    if (!(drop >= 0 && drop < 1))
        throw std::invalid_argument("ClipSynth.Pluck: drop must be in [0, 1), is " + std::to_string(drop));
    CheckSeconds("Pluck", "seconds", seconds);

    Noise noise(seed);
    float start = frequency * (1 + 0.04f * noise.Signed());  // a slight detune per variant
    float second = 0.3f + 0.3f * noise.Next();               // weight of the octave overtone
    float third = 0.1f + 0.2f * noise.Next();                // and of the fifth above it
    float dropTime = 0.02f + 0.02f * noise.Next();           // how fast the pitch falls
    float decay = 3 / seconds + 6 * noise.Next();            // string damping, per second

    AudioClip clip;
    clip.name = "pluck-" + Hz(frequency) + "-" + std::to_string(seed);
    clip.samples.resize(SampleCount(seconds));
    float phase = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / AudioClip::SAMPLE_RATE;
        float hz = start * (1 - drop * (1 - std::exp(-t / dropTime)));
        phase = std::fmod(phase + TWO_PI * hz / AudioClip::SAMPLE_RATE, TWO_PI);
        float tone = std::sin(phase) + second * std::sin(2 * phase) + third * std::sin(3 * phase);
        // A short breath of noise at the attack is the string being released.
        float attack = 0.3f * noise.Signed() * std::exp(-t / 0.004f);
        clip.samples[i] = (tone + attack) * std::exp(-decay * t);
    }
    Fade(clip.samples, 0, clip.samples.size(), 0.002f, 0.02f);
    Normalize(clip.samples, 0.45f);
    return clip;
}

AudioClip Thud(float seconds, uint32_t seed) {
    CheckSeconds("Thud", "seconds", seconds);

    Noise noise(seed);
    float body = 70 + 40 * noise.Next();              // Hz at the impact
    float settle = 0.6f + 0.15f * noise.Next();       // where the pitch settles, as a fraction
    float noiseLevel = 0.15f + 0.15f * noise.Next();  // "a little noise"
    float decay = 5 / seconds;                        // per second

    AudioClip clip;
    clip.name = "thud-" + std::to_string(seed);
    clip.samples.resize(SampleCount(seconds));
    float phase = 0;
    float lowNoise = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / AudioClip::SAMPLE_RATE;
        float hz = body * (settle + (1 - settle) * std::exp(-t / 0.03f));
        phase = std::fmod(phase + TWO_PI * hz / AudioClip::SAMPLE_RATE, TWO_PI);
        // One-pole low-pass keeps the noise dull rather than hissing.
        lowNoise += 0.08f * (noise.Signed() - lowNoise);
        clip.samples[i] = (std::sin(phase) + noiseLevel * 4 * lowNoise) * std::exp(-decay * t);
    }
    Fade(clip.samples, 0, clip.samples.size(), 0.002f, 0.02f);
    Normalize(clip.samples, 0.5f);
    return clip;
}

AudioClip Arpeggio(const std::vector<float>& notes, float noteSeconds, uint32_t seed) {
    if (notes.empty()) throw std::invalid_argument("ClipSynth.Arpeggio: notes is empty");
    for (size_t n = 0; n < notes.size(); ++n)
        CheckFrequency("Arpeggio", ("notes[" + std::to_string(n) + "]").c_str(), notes[n]);
    CheckSeconds("Arpeggio", "noteSeconds", noteSeconds);
    CheckSeconds("Arpeggio", "the whole length", noteSeconds * static_cast<float>(notes.size()));

    Noise noise(seed);
    float brightness = 0.2f + 0.3f * noise.Next();  // weight of the octave overtone
    float vibrato = 3 + 3 * noise.Next();           // Hz
    float decay = 2 / noteSeconds;

    AudioClip clip;
    clip.name = "arpeggio-" + std::to_string(notes.size()) + "-" + std::to_string(seed);
    size_t perNote = SampleCount(noteSeconds);
    clip.samples.resize(perNote * notes.size());
    for (size_t n = 0; n < notes.size(); ++n) {
        size_t begin = n * perNote;
        float phase = 0;
        for (size_t i = 0; i < perNote; ++i) {
            float t = static_cast<float>(i) / AudioClip::SAMPLE_RATE;
            float hz = notes[n] * (1 + 0.003f * std::sin(TWO_PI * vibrato * t));
            phase = std::fmod(phase + TWO_PI * hz / AudioClip::SAMPLE_RATE, TWO_PI);
            clip.samples[begin + i] =
                (std::sin(phase) + brightness * std::sin(2 * phase)) * std::exp(-decay * t);
        }
        // Each note fades on its own so that the step to the next one does not click.
        Fade(clip.samples, begin, begin + perNote, 0.004f, 0.01f);
    }
    Normalize(clip.samples, 0.45f);
    return clip;
}

AudioClip MusicLoop(float beatsPerMinute, uint32_t seed) {
    if (!(beatsPerMinute >= 40 && beatsPerMinute <= 240))
        throw std::invalid_argument("ClipSynth.MusicLoop: beatsPerMinute must be in [40, 240], is " +
                                    std::to_string(beatsPerMinute));
    constexpr int BARS = 4, BEATS = 4;
    // I - V - vi - IV, as MIDI notes: root, third, fifth.
    constexpr int CHORDS[BARS][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    constexpr int ARPEGGIO[BEATS] = {0, 1, 2, 1};  // chord tones on the beats
    auto hz = [](int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12); };

    Noise noise(seed);
    float beat = 60 / beatsPerMinute;
    AudioClip clip;
    clip.name = "music-" + std::to_string(seed);
    clip.loop = true;
    clip.samples.assign(SampleCount(beat * BARS * BEATS), 0.0f);
    const size_t length = clip.samples.size();
    // A note from `start` seconds into the loop; what rings past the end is laid over the beginning.
    auto note = [&](float start, float frequency, float seconds, float level, float attack, float decay,
                    float overtone) {
        size_t first = static_cast<size_t>(start * AudioClip::SAMPLE_RATE);
        size_t count = SampleCount(seconds);
        float phase = TWO_PI * noise.Next();
        for (size_t i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / AudioClip::SAMPLE_RATE;
            phase = std::fmod(phase + TWO_PI * frequency / AudioClip::SAMPLE_RATE, TWO_PI);
            float rise = std::min(1.0f, t / attack);
            // Eases to silence over the last tenth, so the note ends at rest.
            float tail = std::min(1.0f, (seconds - t) / (seconds * 0.1f));
            float tone = std::sin(phase) + overtone * std::sin(2 * phase);
            clip.samples[(first + i) % length] += level * tone * rise * tail * std::exp(-decay * t);
        }
    };
    for (int bar = 0; bar < BARS; ++bar) {
        float barStart = static_cast<float>(bar * BEATS) * beat;
        // The pad swells in and overlaps the next bar a little.
        for (int tone : CHORDS[bar]) note(barStart, hz(tone), beat * BEATS * 1.25f, 0.06f, beat, 0.2f, 0.1f);
        for (int b = 0; b < BEATS; ++b) {
            float at = barStart + static_cast<float>(b) * beat;
            note(at, hz(CHORDS[bar][ARPEGGIO[b]] + 12), beat * 1.6f, 0.16f, 0.005f, 2.5f, 0.25f);
            if (b % 2 == 0) note(at, hz(CHORDS[bar][0] - 24), beat * 1.8f, 0.22f, 0.01f, 1.5f, 0.3f);
        }
    }
    Normalize(clip.samples, 0.3f);
    return clip;
}

}  // namespace engine::ClipSynth
