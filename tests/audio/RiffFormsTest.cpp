// SPDX-License-Identifier: GPL-3.0-or-later
// The RIFF forms and layouts that games keep their voices in, made by hand
// around a known ramp of samples, played to their end and held against it.
#include "audio/VoiceBytes.h"
#include "audio/VoiceDetails.h"
#include "audio/WaveDecoder.h"
#include "tests/audio/StringBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sonavik {
namespace {

using namespace test;

constexpr std::uint32_t kFrames = 3001;

// The ramp of pcmWave() as the player's floats.
float rampSample(std::uint32_t frame)
{
    return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(frame * 37))) / 32768.0F;
}

// Wwise's PCM: WAVE_FORMAT_EXTENSIBLE's tag with a 24-byte fmt chunk.
std::string wwisePcm(const std::string& wave)
{
    const std::string fmt =
        littleEndian16(0xFFFE) + fmtBodyOf(wave).substr(2) + littleEndian16(6) + littleEndian16(16) + littleEndian32(4);
    const std::string data = dataBodyOf(wave);
    const std::string chunks = "fmt " + littleEndian32(24) + fmt + chunk("data", data);
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(RiffFormsTest, EachFormPlaysItsSamplesToTheEnd)
{
    const std::string pcm = pcmWave(kFrames);
    const struct {
        const char* name;
        std::string voice;
    } kForms[] = {
        {"Rifx", rifxWave(pcm)},
        {"Rf64", rf64Wave(pcm)},
        {"Bw64", rf64Wave(pcm, "BW64")},
        {"StreamedSizesUnset", streamedWave(pcm, 0xFFFFFFFF, 0xFFFFFFFF)},
        {"StreamedSizesZero", streamedWave(pcm, 0, 0)},
        {"StreamedRiffSizeOnly", streamedWave(pcm)},
        {"WwisePcm", wwisePcm(pcm)},
    };
    TempDir folder;
    for (const auto& c : kForms) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.write(std::string(c.name) + ".wav", c.voice);
        DecoderResult decoder = openWaveDecoder(path);
        ASSERT_TRUE(decoder) << englishText(decoder.error());
        EXPECT_EQ((*decoder)->frames(), kFrames);
        EXPECT_EQ((*decoder)->rate(), 8000);
        std::vector<float> played(kFrames + 100);
        std::size_t got = 0;
        while (const std::size_t more = (*decoder)->read(played.data() + got, played.size() - got))
            got += more;
        ASSERT_EQ(got, kFrames);
        for (std::uint32_t i = 0; i < kFrames; ++i)
            ASSERT_EQ(played[i], rampSample(i)) << "frame " << i;

        BytesResult bytes = openFileBytes(path);
        ASSERT_TRUE(bytes);
        const VoiceDetails details = readVoiceDetails(**bytes);
        EXPECT_TRUE(details.playable) << details.error;
        EXPECT_EQ(details.codec, "PCM");
        EXPECT_EQ(details.frames, kFrames);
    }
}

// A Wwise header of an encoding the player refuses: the fmt chunk's fields,
// `extension` after them, and a data chunk of 4,000 bytes.
std::string wwiseWave(std::uint16_t format, const std::string& extension, const std::string& moreChunks = {})
{
    const std::string fmt = littleEndian16(format) + littleEndian16(2) + littleEndian32(48000) + littleEndian32(16000) +
        littleEndian16(0) + littleEndian16(0) + extension;
    const std::string chunks = chunk("fmt ", fmt) + moreChunks + chunk("data", junk(4000));
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// cbSize, then the fields before the sample count, the count and the rest of `bytes` in all.
std::string countAt24(std::uint32_t frames, std::size_t bytes)
{
    return littleEndian16(static_cast<std::uint16_t>(bytes - 2)) + std::string(6, '\0') + littleEndian32(frames) +
        std::string(bytes - 12, '\0');
}

TEST(RiffFormsTest, WwiseVorbisAndOpusAreDescribedAndRefusedByName)
{
    const struct {
        const char* name;
        std::string voice;
        const char* codec;
        std::optional<std::uint64_t> frames;
    } kCases[] = {
        {"Vorbis", wwiseWave(0xFFFF, countAt24(96000, 50)), "Wwise Vorbis", 96000},
        {"VorbisOfAVorbChunk", wwiseWave(0xFFFF, countAt24(0, 24), chunk("vorb", littleEndian32(72000) + junk(36))),
         "Wwise Vorbis", 72000},
        {"VorbisOfAnotherFmt", wwiseWave(0xFFFF, countAt24(96000, 24)), "Wwise Vorbis", std::nullopt},
        {"VorbisClaimingMoreThanItsData", wwiseWave(0xFFFF, countAt24(4000000, 50)), "Wwise Vorbis", std::nullopt},
        {"Opus", wwiseWave(0x3041, countAt24(48000, 16)), "Wwise Opus", 48000},
        {"OpusOfTheOlderTag", wwiseWave(0x3040, countAt24(48000, 16)), "Wwise Opus", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::StringBytes bytes(c.voice, 0, c.voice.size());
        const VoiceDetails details = readVoiceDetails(bytes);
        EXPECT_FALSE(details.playable);
        EXPECT_EQ(details.error, std::string(c.codec) + " is not supported");
        EXPECT_EQ(details.codec, c.codec);
        EXPECT_EQ(details.sampleRate, 48000U);
        EXPECT_EQ(details.channels, 2U);
        EXPECT_EQ(details.frames, c.frames);
        if (c.frames) {
            EXPECT_EQ(details.seconds, static_cast<double>(*c.frames) / 48000);
        }
    }
}

} // namespace
} // namespace sonavik
