// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MediaPlayer.h"
#include "tests/audio/StderrCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/audio/ManualClock.h"
#include "tools/samplegen/Mp3Wave.h"
#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using sonavik::ManualClock;
using sonavik::MediaPlayer;
using sonavik::PlayerMode;
using sonavik::PlayRefusal;
using sonavik::RefusalReason;
using sonavik::samplegen::Codec;

// Checks which wave files MediaPlayer plays, and for how long, and which it refuses, and why.
// Voices are encoded or put together as byte strings, some then damaged at fixed header offsets,
// and openRefusal writes them to a temporary file that the fixture's player opens. Sound goes to a
// ManualClock, so playback moves by the frames a test passes to advance. A test's rows share one
// player, so a row also meets whatever the row before it left behind. Helpers that patch bytes by
// offset count on the fmt chunk following the 12-byte RIFF header directly.
struct CodecCase {
    const char* name;
    Codec codec;
    int rate;
    int channels;
    // Frames, not samples: a stereo frame holds two samples and counts once.
    std::size_t frames;
    // Milliseconds, with the fraction dropped: 11000 frames at 11025 Hz last 997.7 ms and are
    // given as 997, and 100 frames at 8000 Hz last 12.5 ms and are given as 12.
    std::int32_t length;
};

const CodecCase kPlayable[] = {
    {"PcmU8", Codec::PcmU8, 8000, 1, 2400, 300},
    {"Pcm16", Codec::Pcm16, 22050, 2, 22050, 1000},
    {"Pcm24", Codec::Pcm24, 44100, 1, 22050, 500},
    {"Pcm32", Codec::Pcm32, 48000, 1, 9600, 200},
    {"Float", Codec::Float, 32000, 2, 16000, 500},
    {"ALaw", Codec::ALaw, 8000, 1, 4000, 500},
    {"MuLaw", Codec::MuLaw, 8000, 1, 12000, 1500},
    {"ImaAdpcm", Codec::ImaAdpcm, 22050, 1, 10170, 461},
    {"MsAdpcm", Codec::MsAdpcm, 11025, 2, 11000, 997},
    {"Gsm610", Codec::Gsm610, 8000, 1, 6400, 800},
    {"Mp3", Codec::Mp3, 22050, 1, 22050, 1000},
    {"Extensible", Codec::Extensible, 44100, 2, 4410, 100},
    {"LongerThanTheRing", Codec::Pcm16, 44100, 2, 132300, 3000},
    {"ShorterThanADeviceBuffer", Codec::Pcm16, 8000, 1, 100, 12},
    // The last block is padded; the fact chunk says where the voice ends.
    {"Gsm610PaddedBlock", Codec::Gsm610, 8000, 1, 24000, 3000},
    {"MsAdpcmPaddedBlock", Codec::MsAdpcm, 11025, 2, 11025, 1000},
};

std::string encoded(Codec codec, int rate, int channels, std::size_t frames)
{
    // The cast keeps the duration in fractions of a second: 100 frames at 8000 Hz make 0.0125,
    // where an integer division would give 0.
    const sonavik::samplegen::VoiceShape shape{static_cast<double>(frames) / rate, 150, 190, 600, 1500};
    return sonavik::samplegen::encodeWave(codec, rate, channels, sonavik::samplegen::voiceSound(shape, rate, channels));
}

std::string encoded(const CodecCase& c)
{
    return encoded(c.codec, c.rate, c.channels, c.frames);
}

class CodecTableTest : public ::testing::Test {
protected:
    // Opens the bytes as the player's file and returns the open's refusal, if any.
    std::optional<PlayRefusal> openRefusal(const std::string& bytes)
    {
        // The same name serves each time, and the player is not closed first, so an open may meet
        // a player that still holds the previous voice.
        player.setFileName(folder.write("voice.wav", bytes));
        const sonavik::Result<void, PlayRefusal> opened = player.open();
        if (opened)
            return std::nullopt;
        return opened.error();
    }

    // The refusal of the open in English, if any.
    std::string openFailure(const std::string& bytes)
    {
        const std::optional<PlayRefusal> refusal = openRefusal(bytes);
        // Empty stands for success, so comparing with "" both checks that the open worked and
        // shows the refusal's text when it did not.
        return refusal ? sonavik::englishText(*refusal) : std::string();
    }

    sonavik::test::TempDir folder;
    std::unique_ptr<ManualClock> ownClock = std::make_unique<ManualClock>();
    // Bound before the next member moves ownClock away, so the order of these members matters. The
    // move hands over the pointer and leaves the clock object where it is, so tests can still
    // drive it through this reference.
    ManualClock& clock = *ownClock;
    MediaPlayer player{std::move(ownClock)};
};

// Each voice is run to one frame before its end, then over it: the 2400 frames of PcmU8 must still
// be playing after 2399 and be stopped after one more. A voice that ends a frame early or late
// fails.
TEST_F(CodecTableTest, EveryPlayableEncodingPlaysExactlyTheFramesItDeclares)
{
    for (const CodecCase& c : kPlayable) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openFailure(encoded(c)), "");
        // An assertion that ends the test, since length() is dereferenced next.
        ASSERT_TRUE(player.isHeld());
        EXPECT_EQ(*player.length(), c.length);
        // The device must be opened with the voice's own rate and channels, as in "open 22050 2"
        // for Pcm16.
        EXPECT_EQ(clock.requests().back(), "open " + std::to_string(c.rate) + " " + std::to_string(c.channels));
        EXPECT_TRUE(player.play());
        clock.advance(c.frames - 1);
        EXPECT_EQ(player.mode(), PlayerMode::Playing);
        clock.advance(1);
        EXPECT_EQ(player.mode(), PlayerMode::Stopped);
        EXPECT_EQ(player.position(), c.length);
        // One more second after the end: the device goes on taking samples, rate times channels of
        // them (44100 for Pcm16), while the position stays at the voice's length.
        const std::size_t before = clock.played().size();
        clock.advance(static_cast<std::size_t>(c.rate));
        EXPECT_EQ(clock.played().size(), before + static_cast<std::size_t>(c.rate * c.channels));
        EXPECT_EQ(clock.played().back(), 0.0F) << "silence after the end";
        EXPECT_EQ(player.position(), c.length);
    }
}

// Takes a copy, so rows can each damage the same source wave. `at` must lie inside the string, as
// the index is not checked.
std::string withByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

std::string withTag(std::string wave, std::uint16_t tag)
{
    // The format tag is the first field of the fmt chunk's body: 12 bytes of RIFF header and 8 of
    // chunk header come before it. Two bytes replace two, so later offsets still hold.
    return wave.replace(20, 2, sonavik::test::littleEndian16(tag));
}

// A format tag that no decoder knows.
std::string unknownTagWave()
{
    std::string bytes = sonavik::test::pcmWave(800);
    return bytes.replace(20, 2, sonavik::test::littleEndian16(0x1234));
}

std::string bigEndian(std::uint32_t value, int bytes)
{
    std::string out;
    // Highest byte first: 8000 in two bytes becomes 0x1F 0x40.
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// A 16-bit mono wave of 100 silent frames with every field big-endian.
std::string rifxWave()
{
    // The sizes must agree with the content: 200 is 100 frames of 2 bytes, and 236 is 4 for
    // "WAVE", 24 for the fmt chunk and 208 for the data chunk.
    return "RIFX" + bigEndian(236, 4) + "WAVEfmt " + bigEndian(16, 4) + bigEndian(1, 2) + bigEndian(1, 2) +
        bigEndian(8000, 4) + bigEndian(16000, 4) + bigEndian(2, 2) + bigEndian(16, 2) + "data" + bigEndian(200, 4) +
        std::string(200, '\0');
}

// A Sun audio file: 16-bit mono PCM, 100 silent frames.
std::string sunAudio()
{
    // The first number is the header's own size, six fields of 4 bytes, and so the place where the
    // sound starts.
    return ".snd" + bigEndian(24, 4) + bigEndian(200, 4) + bigEndian(3, 4) + bigEndian(8000, 4) + bigEndian(1, 4) +
        std::string(200, '\0');
}

// Offsets into the 44-byte header of a 16-bit PCM wave.
constexpr std::size_t kChannelsAt = 22;
// The low byte of the chunk's little-endian size; writing 8 there turns a size of 16 into 8.
constexpr std::size_t kFmtSizeAt = 16;

TEST_F(CodecTableTest, RefusedFilesRaiseAMessageAndHoldNothing)
{
    // The source of most rows. Cut to 20 bytes it ends right after the fmt chunk's header, cut to
    // 36 right after that chunk's 16 bytes of fields. The RIFX row writes 0x01 before 0x66 because
    // its tag is big-endian.
    const std::string pcm = sonavik::test::pcmWave(800);
    const struct {
        const char* name;
        std::string bytes;
        RefusalReason reason;
        const char* phrase;
    } kRefused[] = {
        {"NoChannels", withByte(pcm, kChannelsAt, 0), RefusalReason::NoChannels, "no channels"},
        {"FmtChunkTooShort", withByte(pcm, kFmtSizeAt, 8), RefusalReason::FmtTooShort, "fmt chunk is too short"},
        {"HeaderOnly", pcm.substr(0, 20), RefusalReason::FmtCutShort, "cut short"},
        {"NoDataChunk", pcm.substr(0, 36), RefusalReason::NoDataChunk, "no data chunk"},
        {"Empty", "", RefusalReason::NotRiffWave, "Not a RIFF WAVE file"},
        {"UnknownTag", unknownTagWave(), RefusalReason::NoDecoder,
         "cannot play this encoding: format 0x1234 has no decoder"},
        {"RifxOfAnEncodingFfmpegReadsLittleEndian", withByte(withByte(rifxWave(), 20, 0x01), 21, 0x66),
         RefusalReason::BigEndian,
         "Big-endian (RIFX) voices play only as PCM, IEEE float, A-law or mu-law: XMA2 (format 0x0166) is not "
         "supported"},
        {"WwiseVorbis", withTag(pcm, 0xFFFF), RefusalReason::NotSupported, "Wwise Vorbis is not supported"},
        {"WwiseOpus", withTag(pcm, 0x3040), RefusalReason::NotSupported, "Wwise Opus is not supported"},
        {"RawAac", withTag(pcm, 0x00FF), RefusalReason::NotSupported, "AAC (raw) is not supported"},
        {"WwiseImaAdpcm", withByte(withTag(pcm, 0x0002), 34, 4), RefusalReason::NotSupported,
         "Wwise IMA ADPCM is not supported"},
        {"SunAudio", sunAudio(), RefusalReason::NotRiffWave, "Not a RIFF WAVE file"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.name);
        const std::optional<PlayRefusal> refusal = openRefusal(c.bytes);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->reason, c.reason);
        const std::string message = sonavik::englishText(*refusal);
        EXPECT_NE(message.find(c.phrase), std::string::npos) << message;
        EXPECT_FALSE(player.isHeld());
        // A good voice must open right after a refusal. It also stays loaded for the next row,
        // whose isHeld check then shows that a refused open lets go of the file held before.
        EXPECT_EQ(openFailure(pcm), "");
        EXPECT_EQ(*player.length(), 100);
    }
}

// Bytes that follow no format: no MPEG frame header, no ADPCM coefficients.
std::string noise(std::size_t count)
{
    // The same bytes on each run, starting 0, 138, 25. The remainder stays below 251, so 0xFF, the
    // byte an MPEG frame header starts with, does not occur.
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>((i * 7919) % 251);
    return bytes;
}

std::string overwritten(std::string bytes, std::size_t at, std::size_t count)
{
    // As many bytes go in as come out, so the chunk sizes in the header stay true, provided the
    // range lies within the string.
    bytes.replace(at, count, noise(count));
    return bytes;
}

// Offsets into the header of an MS ADPCM wave of libsndfile: the samples per
// block, the coefficients and the rest of its fmt chunk.
constexpr std::size_t kMsAdpcmExtensionAt = 38;
// Two bytes of samples per block, two of the coefficient count and seven pairs of 4 bytes. The
// extension's size field, at 36, stays intact.
constexpr std::size_t kMsAdpcmExtensionBytes = 32;
constexpr std::size_t kRateAt = 24;

std::string withRateZero(std::string bytes)
{
    return bytes.replace(kRateAt, 4, 4, '\0');
}

TEST_F(CodecTableTest, UndecodableVoicesSayWhyAndPrintNothing)
{
    const std::string msAdpcm = encoded(Codec::MsAdpcm, 11025, 2, 11025);
    // The last row below cuts this wave 8 bytes past "data", behind the chunk's id and size, which
    // leaves the MPEG stream without its wave header.
    const std::string mp3 = encoded(Codec::Mp3, 22050, 1, 22050);
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } kUndecodable[] = {
        {"RateZero", withRateZero(sonavik::test::pcmWave(800)), "The voice's sample rate is 0"},
        {"Mp3RateZero", withRateZero(encoded(Codec::Mp3, 22050, 1, 22050)), "The voice's sample rate is 0"},
        {"GarbageMpeg", sonavik::samplegen::mp3InWave(noise(5000), 22050, 1, 22050),
         "The voice's MPEG Layer III data cannot be decoded"},
        {"GarbageMsAdpcm", overwritten(msAdpcm, kMsAdpcmExtensionAt, kMsAdpcmExtensionBytes),
         "The voice's MS ADPCM data cannot be decoded"},
        // libsndfile would take it for a bare MPEG stream and have it decoded.
        {"DamagedBareMpegStream", overwritten(mp3.substr(mp3.find("data") + 8), 400, 800), "Not a RIFF WAVE file"},
    };
    for (const auto& c : kUndecodable) {
        SCOPED_TRACE(c.name);
        // Set up anew for each row and before the open, so that text a decoder library prints by
        // itself is caught too.
        sonavik::test::StderrCapture stderrOutput;
        EXPECT_EQ(openFailure(c.bytes), c.message);
        EXPECT_EQ(stderrOutput.text(), "");
        EXPECT_FALSE(player.isHeld());
    }
}

TEST_F(CodecTableTest, DamagedMpegFramesPlayWithoutAWordOnStderr)
{
    const std::string mp3 = encoded(Codec::Mp3, 22050, 1, 22050);
    // Starts after the encoding, so that only what the player and its decoders print counts.
    sonavik::test::StderrCapture stderrOutput;
    ASSERT_EQ(openFailure(overwritten(mp3, mp3.size() / 2, 600)), "");
    EXPECT_TRUE(player.play());
    // Two seconds for a voice of one, so it must have stopped even if the damage shifts its end a
    // little.
    clock.advance(22050 * 2);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    // Closed before the output is read, so that anything printed while the decoder shuts down is
    // included.
    player.close();
    EXPECT_EQ(stderrOutput.text(), "");
}

std::string withFactFrames(std::string bytes, std::uint32_t frames)
{
    const std::size_t fact = bytes.find("fact");
    // Skips the chunk's id and size to reach the frame count. The wave must have a fact chunk:
    // otherwise npos + 8 wraps round to 7 and header bytes are overwritten.
    return bytes.replace(fact + 8, 4, sonavik::test::littleEndian32(frames));
}

TEST_F(CodecTableTest, AVoiceWhoseHeaderClaimsMoreFramesEndsWhereItsDataEnds)
{
    const struct {
        const char* name;
        std::string bytes;
        // `length` is what the player reports on opening, `end` where playback really stops. The
        // MP3 claims 44100 frames, 2000 ms, but has data for 1000; the cut PCM voice is already
        // measured by the 3000 frames left, 375 ms.
        std::int32_t length;
        std::int32_t end;
    } kShortOfTheirHeader[] = {
        {"Mp3FactTwiceItsFrames", withFactFrames(encoded(Codec::Mp3, 22050, 1, 22050), 44100), 2000, 1000},
        {"Pcm16DataCutShort", encoded(Codec::Pcm16, 8000, 1, 8000).substr(0, 44 + 2 * 3000), 375, 375},
    };
    for (const auto& c : kShortOfTheirHeader) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openFailure(c.bytes), "");
        EXPECT_EQ(*player.length(), c.length);
        EXPECT_TRUE(player.play());
        // 32000 frames are 1.45 s at 22050 Hz: past the MP3's real end but short of the 2 s it
        // claims, so Stopped proves that the data decided.
        clock.advance(8000 * 4);
        EXPECT_EQ(player.mode(), PlayerMode::Stopped);
        EXPECT_EQ(player.position(), c.end);
        EXPECT_TRUE(player.play());
        EXPECT_EQ(player.mode(), PlayerMode::Playing) << "plays again from the start";
        EXPECT_EQ(player.position(), 0);
    }
}

std::string chunk(const std::string& id, const std::string& body)
{
    // The size counts the body alone, and no pad byte is added after an odd one; the caller
    // appends it.
    return id + sonavik::test::littleEndian32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string riffWave(const std::string& chunks)
{
    // The RIFF size leaves out its own 8 bytes of id and size but counts the 4 of "WAVE".
    return "RIFF" + sonavik::test::littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST_F(CodecTableTest, APadByteAfterAnOddSizedChunkIsSkipped)
{
    using sonavik::test::littleEndian16;
    using sonavik::test::littleEndian32;
    const std::string fmt = chunk("fmt ",
                                  littleEndian16(1) + littleEndian16(1) + littleEndian32(8000) + littleEndian32(16000) +
                                      littleEndian16(2) + littleEndian16(16));
    // "abc" gives a chunk size of 3, and the zero after it is the pad. A reader that went on
    // without skipping it would take the next id one byte too early and miss the data chunk. The
    // 1600 bytes hold 800 frames, 100 ms.
    EXPECT_EQ(openFailure(riffWave(fmt + chunk("LIST", "abc") + '\0' + chunk("data", std::string(1600, '\0')))), "");
    EXPECT_EQ(*player.length(), 100);
}

} // namespace
