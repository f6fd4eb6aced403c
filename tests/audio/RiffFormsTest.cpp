// SPDX-License-Identifier: GPL-3.0-or-later
// The RIFF forms and layouts that games keep their voices in, made by hand
// around a known ramp of samples, played to their end and held against it.
#include "audio/VoiceBytes.h"
#include "audio/VoiceDetails.h"
#include "audio/WaveDecoder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace sonavik
