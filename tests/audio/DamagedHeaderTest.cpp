// SPDX-License-Identifier: GPL-3.0-or-later
// Voices whose headers no decoder can work with, and the reason each must give.
#include "audio/VoiceDetails.h"
#include "tests/audio/StringBytes.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sonavik::test;

// Checks that readVoiceDetails names what is wrong with a header, without a player or a file. Fmt
// holds the fields of a fmt chunk, waveOf turns them into the bytes of a whole wave with filler as
// its sound, and the tests read those bytes from memory. The last test reads a good MS ADPCM
// header, which shows that the refusals come from the altered fields and not from the way the
// waves are built. Fmt is filled by position, so the order of its fields matters.
struct Fmt {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    // What follows WAVEFORMATEX's 16 bytes.
    std::string extension;
};

std::string waveOf(const Fmt& fmt, std::size_t dataBytes = 4096)
{
    // The byte rate is written as rate times block size, which is right for PCM: 8000 * 2 = 16000.
    // For MS ADPCM it comes out far too high, as one block holds many frames, yet the good header
    // below must still play.
    const std::string body = littleEndian16(fmt.format) + littleEndian16(fmt.channels) + littleEndian32(fmt.rate) +
        littleEndian32(fmt.rate * fmt.blockAlign) + littleEndian16(fmt.blockAlign) + littleEndian16(fmt.bits) +
        fmt.extension;
    // The filler's content does not matter, as the tests look at the header and the amount of
    // data.
    const std::string chunks = chunk("fmt ", body) + chunk("data", junk(dataBytes));
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// MS ADPCM's extension: cbSize, samples per block and its seven standard coefficient pairs.
std::string msAdpcmExtension(std::uint16_t samplesPerBlock)
{
    const int kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    // The leading 32 counts what follows it: 2 bytes of samples per block, 2 of the pair count and
    // 28 of coefficients.
    std::string extension = littleEndian16(32) + littleEndian16(samplesPerBlock) + littleEndian16(7);
    // Negative coefficients go through uint16_t to keep their two's complement bits: -256 becomes
    // 0xFF00.
    for (const auto& pair : kCoefficients)
        extension +=
            littleEndian16(static_cast<std::uint16_t>(pair[0])) + littleEndian16(static_cast<std::uint16_t>(pair[1]));
    return extension;
}

Fmt msAdpcm(std::uint16_t channels, std::uint16_t blockAlign, std::uint16_t bits, std::uint16_t samplesPerBlock)
{
    // The 2 is MS ADPCM's format tag; the RIFX row below uses the same one.
    return Fmt{2, channels, 22050, blockAlign, bits, msAdpcmExtension(samplesPerBlock)};
}

// The first four rows each depart from the good header of 2 channels, 1024-byte blocks, 4 bits and
// 1012 samples per block. Such a block has 7 header bytes per channel, which carry 2 samples, and
// 1010 more bytes with two samples each, shared by two channels: 2 + 1010 = 1012. So 100 does not
// fit, and a block of 10 bytes cannot even hold the 14 of its headers.
TEST(DamagedHeaderTest, EachRefusalSaysWhatInTheHeaderIsWrong)
{
    const struct {
        const char* name;
        std::string voice;
        const char* reason;
    } kCases[] = {
        {"MsAdpcmBits", waveOf(msAdpcm(2, 1024, 8, 1012)),
         "The voice's MS ADPCM header gives 8 bits per sample; MS ADPCM has 4"},
        {"MsAdpcmChannels", waveOf(msAdpcm(3, 1024, 4, 1012)),
         "The voice's MS ADPCM header gives 3 channels; MS ADPCM holds 1 or 2"},
        {"MsAdpcmBlockTooShort", waveOf(msAdpcm(2, 10, 4, 2)),
         "The voice's MS ADPCM blocks of 10 bytes are shorter than their headers, 7 bytes per channel"},
        {"MsAdpcmSamplesPerBlock", waveOf(msAdpcm(2, 1024, 4, 100)),
         "The voice's MS ADPCM header gives 100 samples per block, which its block size does not hold"},
        {"NineChannels", waveOf(Fmt{1, 9, 8000, 18, 16, {}}), "Sonavik plays at most 8 channels; the voice has 9"},
        {"RateZero", waveOf(Fmt{1, 1, 0, 2, 16, {}}), "The voice's sample rate is 0"},
        {"NoChannels", waveOf(Fmt{1, 0, 8000, 2, 16, {}}), "The voice's wave format has no channels"},
        {"WwiseVorbis", waveOf(Fmt{0xFFFF, 2, 48000, 0, 0, std::string(50, '\0')}), "Wwise Vorbis is not supported"},
        {"WwiseOpus", waveOf(Fmt{0x3040, 2, 48000, 0, 0, std::string(32, '\0')}), "Wwise Opus is not supported"},
        {"RifxAdpcm", rifxWave(waveOf(Fmt{2, 1, 22050, 256, 8, {}})),
         "Big-endian (RIFX) voices play only as PCM, IEEE float, A-law or mu-law: MS ADPCM (format 0x0002) is not "
         "supported"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StringBytes bytes(c.voice, 0, c.voice.size());
        const sonavik::VoiceDetails details = sonavik::readVoiceDetails(bytes);
        EXPECT_FALSE(details.playable);
        // The whole text is compared, so rewording a refusal means changing its row here.
        EXPECT_EQ(details.error, c.reason);
    }
}

TEST(DamagedHeaderTest, ASoundMsAdpcmHeaderPlays)
{
    const std::string voice = waveOf(msAdpcm(2, 1024, 4, 1012), 4096);
    StringBytes bytes(voice, 0, voice.size());
    const sonavik::VoiceDetails details = sonavik::readVoiceDetails(bytes);
    EXPECT_TRUE(details.playable) << details.error;
    // 4096 bytes of data are four blocks of 1024, each giving 1012 frames: 4048.
    EXPECT_EQ(details.frames, 4U * 1012U);
}

} // namespace
