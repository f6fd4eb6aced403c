// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/VoicePeaksCache.h"
#include "voicelist/VoicePeaksReader.h"

#include "tests/support/ScannedSet.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using sonavik::PeakColumn;
using sonavik::VoicePeaks;
using sonavik::VoicePeaksReader;
using sonavik::VoiceRange;
using namespace sonavik::test;

// Checks the peaks drawn for a voice, a lowest and a highest level per column, and the cache that
// keeps them. The fixture writes a voice file, starts a VoicePeaksReader on it and gathers what
// its callback delivers until the peaks are finished; the tests then look at the columns and at
// how the reading ended. The cases run from full reads through a decode that breaks off to a voice
// refused and a file that is not there. The cache is tested on its own, without files.
constexpr std::uint32_t kRate = 8000;

// 16-bit mono samples: `frames` of a square wave of `amplitude` (of 32768), 20 frames a period.
std::string squareSamples(std::size_t frames, std::int16_t amplitude)
{
    std::string samples;
    // Frames 0 to 9 of each 20 are high and 10 to 19 low. The cast keeps the bit pattern of a
    // negative sample: -1000 is written as 64536.
    for (std::size_t i = 0; i < frames; ++i)
        samples += littleEndian16(static_cast<std::uint16_t>(i % 20 < 10 ? amplitude : -amplitude));
    return samples;
}

// Each test gets a folder of its own. writeVoice sets m_length, so it must run before m_length is
// passed to read.
class VoicePeaksTest : public ::testing::Test {
protected:
    // Reads the peaks of the voice that is the whole file at `path`, `length` bytes of it, to their end.
    VoicePeaks read(const std::string& path, std::uint32_t length)
    {
        std::mutex lock;
        std::condition_variable changed;
        VoicePeaks last;
        std::size_t calls = 0;
        // Declared after everything its callback uses, so the reader is destroyed before any of
        // it.
        VoicePeaksReader reader(scannedSet(path), VoiceRange{0, length}, [&](const VoicePeaks& peaks) {
            const std::lock_guard<std::mutex> hold(lock);
            EXPECT_GE(peaks.columns.size(), last.columns.size()) << "the columns only grow";
            // Each call brings all columns so far, not just the new ones, so the latest replaces
            // the one before.
            last = peaks;
            ++calls;
            changed.notify_all();
        });
        std::unique_lock<std::mutex> hold(lock);
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
        // timeout the unfinished peaks are returned and the caller's checks fail too.
        EXPECT_TRUE(changed.wait_for(hold, std::chrono::seconds(20), [&] { return last.finished; }));
        EXPECT_GE(calls, 1U);
        return last;
    }

    std::string writeVoice(const std::string& samples)
    {
        const std::string bytes = monoPcmWave(samples, kRate, 16);
        // The header counts too, since the voice's range covers the file from byte 0.
        m_length = static_cast<std::uint32_t>(bytes.size());
        return folder.write("voice.wav", bytes);
    }

    TempDir folder;
    std::uint32_t m_length = 0;
};

TEST_F(VoicePeaksTest, ATonePeaksAtItsAmplitudeInEveryColumnAndSilenceAtZero)
{
    struct Case {
        const char* name;
        std::int16_t amplitude;
    };
    for (const Case c : {Case{"tone", 16384}, Case{"silence", 0}}) {
        SCOPED_TRACE(c.name);
        // Ten seconds: far more frames than columns, which each hold whole periods.
        const std::string path = writeVoice(squareSamples(10 * kRate, c.amplitude));
        const VoicePeaks peaks = read(path, m_length);
        EXPECT_TRUE(peaks.complete());
        ASSERT_EQ(peaks.columns.size(), sonavik::kPeakColumns);
        // An amplitude of 16384 gives 0.5, so each column must be {-0.5, 0.5}. Silence gives 0,
        // and -0.0F compares equal to it.
        const float level = static_cast<float>(c.amplitude) / 32768.0F;
        for (const PeakColumn& column : peaks.columns)
            ASSERT_EQ(column, (PeakColumn{-level, level}));
    }
}

TEST_F(VoicePeaksTest, AVoiceOfFewerFramesThanColumnsHasAColumnAFrame)
{
    const std::string path = writeVoice(squareSamples(100, 1000));
    const VoicePeaks peaks = read(path, m_length);
    EXPECT_TRUE(peaks.complete());
    ASSERT_EQ(peaks.columns.size(), 100U);
    // A column of one frame has the same low and high, that frame's level; it is not stretched to
    // zero. Frame 0 is in the high half of the period and frame 15 in the low half.
    EXPECT_FLOAT_EQ(peaks.columns[0].high, 1000.0F / 32768.0F);
    EXPECT_FLOAT_EQ(peaks.columns[0].low, 1000.0F / 32768.0F);
    EXPECT_FLOAT_EQ(peaks.columns[15].low, -1000.0F / 32768.0F);
}

// The set ends half-way through an MPEG voice's data, short of the frames its fact chunk declares.
TEST_F(VoicePeaksTest, TheColumnsOfAVoiceWhoseDecodeFailsHalfWayStopThereAndSaySo)
{
    std::vector<float> tone(4 * kRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = i % 20 < 10 ? 0.5F : -0.5F;
    const std::string bytes = sonavik::samplegen::encodeWave(sonavik::samplegen::Codec::Mp3, kRate, 1, tone);
    const std::string path = folder.write("voice.wav", bytes.substr(0, bytes.size() / 2));
    // The full length is passed though only half the bytes were written, so the voice reaches past
    // the end of the file.
    const VoicePeaks peaks = read(path, static_cast<std::uint32_t>(bytes.size()));
    EXPECT_TRUE(peaks.finished);
    EXPECT_FALSE(peaks.complete());
    EXPECT_TRUE(peaks.dataEnded);
    // The total still tells how many columns the whole voice would have, so the missing part can
    // be told from a shorter voice.
    EXPECT_EQ(peaks.total, sonavik::kPeakColumns);
    // The cut halves the bytes, header included, not the frames, so the count is only near half.
    EXPECT_NEAR(static_cast<double>(peaks.columns.size()), sonavik::kPeakColumns / 2.0, 100.0);
    EXPECT_FALSE(peaks.refusal);
}

TEST_F(VoicePeaksTest, AVoiceThePlayerRefusesOrASetGoneHasNoColumnsButItsReason)
{
    std::string unknownTag = pcmWave(800);
    // The format tag is at byte 20: 12 bytes of RIFF header, then 8 of the fmt chunk's own header.
    unknownTag.replace(20, 2, littleEndian16(0x1234));
    const std::string path = folder.write("unknown.wav", unknownTag);
    const VoicePeaks refused = read(path, static_cast<std::uint32_t>(unknownTag.size()));
    EXPECT_TRUE(refused.finished);
    EXPECT_TRUE(refused.columns.empty());
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->reason, sonavik::RefusalReason::NoDecoder);

    // This file was never written; the failure must arrive through the callback like any other
    // result, or the read would time out.
    const VoicePeaks gone = read(folder.path("gone.arc"), 100);
    EXPECT_TRUE(gone.finished);
    EXPECT_TRUE(gone.fileError);
}

TEST(VoicePeaksCacheTest, KeepsTheLatestVoicesPerSetAndPlace)
{
    // Room for two voices.
    sonavik::VoicePeaksCache cache(2);
    const sonavik::VoiceSetFile set{"/a.arc", {1, 2, 3, 4}};
    sonavik::VoiceSetFile changed = set;
    // Path and place stay the same; only the modification time differs.
    changed.identity.modifiedNs = 5;
    VoicePeaks peaks;
    peaks.total = 7;
    cache.keep(set, {4, 100}, peaks);
    ASSERT_NE(cache.find(set, {4, 100}), nullptr);
    EXPECT_EQ(cache.find(set, {4, 100})->total, 7U);
    EXPECT_EQ(cache.find(set, {4, 101}), nullptr);
    EXPECT_EQ(cache.find(changed, {4, 100}), nullptr) << "a set changed since is another";
    cache.keep(set, {200, 100}, peaks);
    // Keeping a voice again makes it the newest, so the one at 200 is now the oldest and gives way
    // when 400 is kept.
    cache.keep(set, {4, 100}, peaks);
    cache.keep(set, {400, 100}, peaks);
    EXPECT_NE(cache.find(set, {4, 100}), nullptr) << "kept again, so among the latest";
    EXPECT_EQ(cache.find(set, {200, 100}), nullptr);
    EXPECT_NE(cache.find(set, {400, 100}), nullptr);
}

} // namespace
