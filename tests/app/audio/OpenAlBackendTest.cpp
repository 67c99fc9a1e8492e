/*
 * Plays generated tones through OpenAlBackend while OpenAL Soft writes to a wave file instead of a
 * sound card. The order matters: the configuration must be written and ALSOFT_CONF set before the
 * first device opens, so the fixture creates the shared recording first and the backend second.
 * One test then closes the device and measures the file; the other watches only voice ids and the
 * limited pool of sources.
 */
#include "app/audio/OpenAlBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// OpenAL Soft reads its configuration once per process, so every test here records into the same file.
struct Recording {
    // The process id keeps test programs that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("archers-sound-" + std::to_string(getpid()));
    fs::path wav = dir / "out.wav";

    Recording() {
        fs::create_directories(dir);
        fs::path conf = dir / "alsoft.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // OpenAL can read it.
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    ~Recording() { fs::remove_all(dir); }
};

const Recording& TheRecording() {
    // Built on the first call and destroyed at process exit, which removes the folder; later tests
    // find the same path that OpenAL has already read.
    static Recording recording;
    return recording;
}

// A 440 Hz sine that peaks at 0.8, below full scale. The sample count is the length times the
// sample rate, rounded down.
engine::AudioClip Tone(float seconds) {
    engine::AudioClip clip{"tone",
                           std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::SAMPLE_RATE))};
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = 0.8f * std::sin(2 * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) /
                                          engine::AudioClip::SAMPLE_RATE);
    return clip;
}

// The loudest sample of a 16-bit or 32-bit float wave file, from 0 to 1.
float Loudest(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Wave files are little-endian: the bytes 34 12 (hex) give 0x1234. Going through uint8_t
    // matters, as a negative char would otherwise spread its sign over the upper byte.
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                     (static_cast<uint8_t>(bytes[at + 1]) << 8));
    };
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(u16(at)) | (static_cast<uint32_t>(u16(at + 2)) << 16);
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << wav << " is not a wave file";
        return 0;
    }
    int tag = 0, bits = 0;
    // Walks the chunks after the 12-byte header: a four-letter id, a 32-bit size, then the body.
    // The format chunk must come before the data, or tag and bits are still 0 and the data counts
    // as an unexpected format.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.data() + at, 4);
        size_t size = u32(at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            tag = u16(body);
            bits = u16(body + 14);
            if (tag == 0xFFFE) tag = u16(body + 24);  // extensible: the sub-format names the samples
        } else if (id == "data") {
            // A size field that claims more than the file holds is cut to the bytes present.
            size = std::min(size, bytes.size() - body);
            float loudest = 0;
            if (tag == 1 && bits == 16) {
                for (size_t i = body; i + 2 <= body + size; i += 2)
                    loudest = std::max(loudest, std::abs(static_cast<int16_t>(u16(i)) / 32768.0f));
            } else if (tag == 3 && bits == 32) {
                for (size_t i = body; i + 4 <= body + size; i += 4) {
                    float sample = 0;
                    std::memcpy(&sample, bytes.data() + i, 4);
                    loudest = std::max(loudest, std::abs(sample));
                }
            } else {
                ADD_FAILURE() << wav << ": unexpected sample format " << tag << " with " << bits << " bits";
            }
            return loudest;
        }
        // Chunks are padded to an even length: a 5-byte body at 20 is followed by the next chunk
        // at 26.
        at = body + size + (size & 1);
    }
    ADD_FAILURE() << wav << " has no data chunk";
    return 0;
}

class OpenAlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        TheRecording();
        backend = OpenAlBackend::Open();
        // A skip in SetUp also skips the test body, so the tests can use backend without a null
        // check.
        if (!backend) GTEST_SKIP() << "OpenAL opened no device with the wave writer (ALSOFT_CONF)";
    }

    // Updates like a game until the voice ends, with a bound so that a voice that never ends fails.
    void PlayOut(int voice, float seconds) {
        // Wall-clock time: a 0.3 s tone gets 2.3 s. The loop also ends quietly at the deadline, so
        // the caller must check IsPlaying afterwards.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds + 2.0f);
        while (backend->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            backend->Update(0.01f);
        }
    }

    std::unique_ptr<OpenAlBackend> backend;
};

TEST_F(OpenAlBackendTest, RecordsWhatPlays) {
    engine::AudioClip clip = Tone(0.3f);
    int voice = backend->Play(clip, 1.0f);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(backend->IsPlaying(voice));
    PlayOut(voice, clip.Length());
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend.reset();  // closing the device finishes the file
    // Silence would give 0; the tone peaks at 0.8, so the low threshold leaves room for the mixer
    // to turn it down.
    EXPECT_GT(Loudest(TheRecording().wav), 0.1f);
}

TEST_F(OpenAlBackendTest, VoicesEndWhenStoppedAndTheirSourcesReturnToThePool) {
    // Long enough that no voice should run out by itself while the test counts busy sources.
    engine::AudioClip clip = Tone(5.0f);
    std::vector<int> voices;
    for (int i = 0; i < OpenAlBackend::SOURCE_COUNT; ++i) voices.push_back(backend->Play(clip, 0.1f));
    for (int voice : voices) EXPECT_TRUE(backend->IsPlaying(voice)) << voice;
    EXPECT_EQ(backend->Play(clip, 0.1f), 0) << "every source is busy";

    backend->Stop(voices[3]);
    backend->Stop(voices[3]);  // again: nothing
    backend->Stop(12345);      // never was: nothing
    EXPECT_FALSE(backend->IsPlaying(voices[3]));
    // The pool was full, so this can only succeed with the source that Stop gave back.
    int next = backend->Play(clip, 0.1f);
    EXPECT_NE(next, 0);
    EXPECT_NE(next, voices[3]) << "voice ids are not reused";
    EXPECT_TRUE(backend->IsPlaying(voices[4]));
    // 0 is what Play returns when it starts nothing, so it must never count as a playing voice.
    EXPECT_FALSE(backend->IsPlaying(0));
    EXPECT_EQ(backend->Play(engine::AudioClip{"empty", {}}, 1.0f), 0);
}

}  // namespace
