/*
 * Writes small WAV files into a temporary folder, makes that folder the resource root and loads
 * them back by name through LoadClip. The tests cover the conversion to mono, the reuse of a clip
 * already decoded and the single error logged for a file that cannot be loaded. The fixture makes
 * the folder before each test and removes it afterwards, so no file passes from one test to the
 * next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/scene/template.h"

namespace {

namespace fs = std::filesystem;

// Writes the lowest byte first whatever the machine's own order: 24000 is 0x5DC0 and goes out in
// two bytes as C0, 5D. At most 4 bytes make sense, since a shift by 32 is undefined for a 32-bit
// value.
void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A 16-bit PCM WAV of interleaved samples.
void WriteWav(const fs::path& file, int rate, int channels, const std::vector<int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(out, static_cast<uint32_t>(rate), 4);
    PutLittleEndian(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLittleEndian(out, static_cast<uint32_t>(channels * 2), 2);
    PutLittleEndian(out, 16, 2);
    out << "data";
    PutLittleEndian(out, dataBytes, 4);
    for (int16_t s : samples) {
        PutLittleEndian(out, static_cast<uint16_t>(s), 2);
    }
}

class ClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder_ / "Sounds");
        platform::resources::SetRoot(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    platform::Runtime runtime_;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder_ = fs::temp_directory_path() / ("longshot-clip-test-" + std::to_string(::getpid()));
};

TEST_F(ClipTest, AnyRateAndChannelCountIsDecodedToMonoAtTheMixerRate) {
    // 0.1 s of stereo at 24 kHz, the left channel at half scale and the right silent.
    std::vector<int16_t> samples;
    for (int i = 0; i < 2400; ++i) {
        samples.push_back(16384);
        samples.push_back(0);
    }
    WriteWav(folder_ / "Sounds" / "Half.wav", 24000, 2, samples);
    const auto clip = platform::audio::LoadClip("Sounds/Half");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->seconds(), 0.1, 0.002);
    // 16384 of 32768 is 0.5, and averaged with the silent channel 0.25. The middle sample is read
    // because it lies far from the ends, where resampling can bend the level.
    EXPECT_NEAR(clip->samples[clip->samples.size() / 2], 0.25f, 0.01f) << "the two channels averaged";
    EXPECT_EQ(platform::audio::LoadClip("Sounds/Half"), clip) << "decoded once";
}

TEST_F(ClipTest, AMissingOrDamagedClipIsLoggedOnceWithItsFile) {
    {
        std::ofstream damaged(folder_ / "Sounds" / "Damaged.wav", std::ios::binary);
        damaged << "RIFF\x10\x00\x00\x00WAVEjunk";
    }
    for (const std::string name : {"Damaged", "Missing"}) {
        // A fresh capture for each name starts the count at zero; the second load must fail again
        // without a second error.
        platform::log::Capture log;
        EXPECT_EQ(platform::audio::LoadClip("Sounds/" + name), nullptr);
        EXPECT_EQ(platform::audio::LoadClip("Sounds/" + name), nullptr);
        EXPECT_EQ(log.Count(platform::log::Level::Error), 1) << name;
        EXPECT_TRUE(log.Contains((folder_ / "Sounds" / (name + ".wav")).string())) << name;
    }
}

}  // namespace
