// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoiceDetails.h"

#include "audio/VoiceBytes.h"
#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"
#include "tests/audio/StringBytes.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using sonavik::VoiceDetails;
using sonavik::samplegen::Codec;
using sonavik::test::StringBytes;

// Builds voices in memory, reads their details through readVoiceDetails() and holds them against
// known values or against the player's own decoder. The bytes come from StringBytes, which can
// place a voice inside a larger set, cut it short or make its reads fail. Good voices must give
// header, length and playability; a refused one keeps its header and gains a reason; an unreadable
// header leaves the fields empty. The last test also checks which headers give a length by
// themselves, and that this length agrees with the decoder's.
std::string encoded(Codec codec, int rate, int channels, std::size_t frames)
{
    // The length goes in as seconds, so 2400 frames at 8000 a second become 0.3.
    const sonavik::samplegen::VoiceShape shape{static_cast<double>(frames) / rate, 150, 190, 600, 1500};
    return sonavik::samplegen::encodeWave(codec, rate, channels, sonavik::samplegen::voiceSound(shape, rate, channels));
}

// The voice read in place from the middle of a set, with other bytes around it.
VoiceDetails detailsInSet(const std::string& voice)
{
    // With 301 bytes ahead of the voice, a reader that counted offsets from the set's start would
    // meet them instead of the RIFF header.
    const std::string before = sonavik::test::junk(301);
    StringBytes bytes(before + voice + sonavik::test::junk(77), before.size(), voice.size());
    return sonavik::readVoiceDetails(bytes);
}

TEST(VoiceDetailsTest, EachEncodingGivesItsHeaderAndThePlayersLength)
{
    const struct {
        const char* name;
        Codec codec;
        int rate;
        int channels;
        std::size_t frames;
        std::uint16_t formatTag;
        const char* codecName;
        // Empty for GSM and MPEG, which have no fixed number of bits for a sample.
        std::optional<std::uint16_t> bits;
    } kCases[] = {
        {"PcmU8", Codec::PcmU8, 8000, 1, 2400, 0x0001, "PCM", 8},
        {"Pcm16Stereo", Codec::Pcm16, 22050, 2, 22050, 0x0001, "PCM", 16},
        {"Float", Codec::Float, 32000, 2, 16000, 0x0003, "IEEE float", 32},
        {"MuLaw", Codec::MuLaw, 8000, 1, 12000, 0x0007, "mu-law", 8},
        {"ImaAdpcm", Codec::ImaAdpcm, 22050, 1, 10170, 0x0011, "IMA ADPCM", 4},
        // The fact chunk ends the voice inside its padded last block.
        {"MsAdpcmPaddedBlock", Codec::MsAdpcm, 11025, 2, 11025, 0x0002, "MS ADPCM", 4},
        {"Gsm610", Codec::Gsm610, 8000, 1, 6400, 0x0031, "GSM 6.10", std::nullopt},
        {"Mp3", Codec::Mp3, 22050, 1, 22050, 0x0055, "MPEG Layer III", std::nullopt},
        {"Extensible", Codec::Extensible, 44100, 2, 4410, 0x0001, "PCM", 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const VoiceDetails details = detailsInSet(encoded(c.codec, c.rate, c.channels, c.frames));
        EXPECT_EQ(details.error, "");
        EXPECT_TRUE(details.playable);
        // For the Extensible case this is 0x0001, the format named inside the extension, and not
        // the 0xFFFE tag in front.
        EXPECT_EQ(details.formatTag, c.formatTag);
        EXPECT_EQ(details.codec, c.codecName);
        EXPECT_EQ(details.sampleRate, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(details.channels, static_cast<std::uint16_t>(c.channels));
        EXPECT_EQ(details.bitsPerSample, c.bits);
        EXPECT_EQ(details.frames, c.frames);
        // Fatal, since the next line dereferences the optional.
        ASSERT_TRUE(details.seconds);
        EXPECT_DOUBLE_EQ(*details.seconds, static_cast<double>(c.frames) / c.rate);
    }
}

TEST(VoiceDetailsTest, AVoiceThePlayerRefusesKeepsItsHeaderAndSaysWhy)
{
    // A format tag that no decoder knows.
    std::string unknown = sonavik::test::pcmWave(800);
    // The tag is at byte 20, after the 12 bytes of the RIFF header and the 8 of the fmt chunk's id
    // and size.
    unknown.replace(20, 2, sonavik::test::littleEndian16(0x1234));
    const VoiceDetails details = detailsInSet(unknown);
    EXPECT_FALSE(details.playable);
    EXPECT_NE(details.error.find("cannot play this encoding"), std::string::npos) << details.error;
    // The refusal must not cost the caller the header: the unknown tag is given back as it stands,
    // and also serves as the codec's name.
    EXPECT_EQ(details.formatTag, 0x1234);
    EXPECT_EQ(details.codec, "format 0x1234");
    EXPECT_EQ(details.sampleRate, 8000U);
    EXPECT_EQ(details.channels, 1U);
}

TEST(VoiceDetailsTest, AHeaderThatCannotBeReadLeavesEveryFieldEmpty)
{
    const std::string pcm = sonavik::test::pcmWave(800);
    // Not const, because reading goes through readAt(), which records a failure in the object.
    struct {
        const char* name;
        // The fmt body fills bytes 20 to 35 of this wave. A length of 30 ends in its middle, and a
        // failure from byte 20 on spares the headers before it but strikes the body.
        StringBytes bytes;
        const char* phrase;
    } kCases[] = {
        {"NoWave", StringBytes(sonavik::test::junk(100), 0, 100), "Not a RIFF WAVE file"},
        {"CutInItsFmtChunk", StringBytes(pcm, 0, 30), "cut short"},
        {"ReadFailsInItsHeader", StringBytes(pcm, 0, pcm.size(), 20), "cannot be read: input/output error"},
    };
    for (auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const VoiceDetails details = sonavik::readVoiceDetails(c.bytes);
        EXPECT_FALSE(details.playable);
        EXPECT_NE(details.error.find(c.phrase), std::string::npos) << details.error;
        EXPECT_FALSE(details.formatTag);
        EXPECT_EQ(details.codec, "");
        EXPECT_FALSE(details.sampleRate);
        EXPECT_FALSE(details.frames);
        EXPECT_FALSE(details.seconds);
    }
}

// A mono or stereo wave with the fmt fields given and `dataBytes` of samples.
std::string waveWith(std::uint16_t format, std::uint16_t channels, std::uint16_t blockAlign, std::uint16_t bits,
                     std::uint32_t dataBytes)
{
    using namespace sonavik::test;
    // Begins with the chunk's size, as riffHeader() has already written its id.
    const std::string fmt = littleEndian32(16) + littleEndian16(format) + littleEndian16(channels) +
        littleEndian32(8000) + littleEndian32(8000U * blockAlign) + littleEndian16(blockAlign) + littleEndian16(bits);
    // The RIFF size counts all that follows it: WAVE (4), the fmt chunk (8 + 16), the data chunk's
    // head (8) and the samples. 1000 bytes of samples give 1036.
    return riffHeader(4 + 8 + 16 + 8 + dataBytes) + fmt + "data" + littleEndian32(dataBytes) + junk(dataBytes);
}

// Where the header alone gives the length, it must be what the player's
// decoder gives; every other header goes to the decoder.
TEST(VoiceDetailsTest, APlainHeaderGivesThePlayersOwnLength)
{
    // Two of the plain cases have lengths that are easy to get wrong. 1001 bytes in frames of 4
    // make 250 whole frames with one byte over. The cut voice declares 2000 frames, but its first
    // 1000 bytes hold a 44-byte header and 956 bytes of samples, which is 478 frames.
    const struct {
        const char* name;
        std::string voice;
        // Whether framesOfPlainHeader() is to answer. It declines 12 bits held in 16, a block
        // align that does not fit the channels and bits, 64-bit float and the extensible form.
        bool plain;
    } kCases[] = {
        {"Pcm8", waveWith(1, 1, 1, 8, 1000), true},
        {"Pcm16StereoOddData", waveWith(1, 2, 4, 16, 1001), true},
        {"Pcm24", waveWith(1, 1, 3, 24, 999), true},
        {"Pcm32", waveWith(1, 2, 8, 32, 800), true},
        {"Float32", waveWith(3, 1, 4, 32, 800), true},
        {"ALaw", waveWith(6, 1, 1, 8, 500), true},
        {"MuLawStereo", waveWith(7, 2, 2, 8, 500), true},
        {"NoSamples", waveWith(1, 1, 2, 16, 0), true},
        {"CutByTheSet", waveWith(1, 1, 2, 16, 4000).substr(0, 1000), true},
        {"Pcm12InSixteen", waveWith(1, 1, 2, 12, 800), false},
        {"BlockAlignWrong", waveWith(1, 1, 4, 16, 800), false},
        {"Float64", waveWith(3, 1, 8, 64, 800), false},
        {"Extensible", encoded(Codec::Extensible, 8000, 1, 100), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StringBytes bytes(c.voice, 0, c.voice.size());
        const auto header = sonavik::readWaveHeader(bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(sonavik::framesOfPlainHeader(*header).has_value(), c.plain);
        const VoiceDetails details = sonavik::readVoiceDetails(bytes);
        // The decoder reads through the same object, which is declared earlier and so outlives it.
        const sonavik::DecoderResult decoder = sonavik::openWaveDecoder(sonavik::borrowBytes(bytes));
        // The table does not say which voices play: either outcome passes as long as the details
        // and the decoder agree, down to the wording of the error.
        EXPECT_EQ(details.playable, decoder.ok());
        EXPECT_EQ(details.error, decoder ? std::string() : sonavik::englishText(decoder.error()));
        EXPECT_EQ(details.refusal.has_value(), !decoder.ok());
        if (decoder) {
            EXPECT_EQ(details.frames, (*decoder)->frames());
        }
    }
}

} // namespace
