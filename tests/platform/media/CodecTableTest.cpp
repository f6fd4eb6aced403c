#include "platform/media/EMCIDeviceError.h"
#include "platform/media/ManualClock.h"
#include "platform/media/MediaPlayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using sonavik::EMCIDeviceError;
using sonavik::ManualClock;
using sonavik::MediaPlayer;
using sonavik::PlayerMode;
using sonavik::samplegen::Codec;

struct CodecCase {
    Codec codec;
    int rate;
    int channels;
    double seconds;
    // In milliseconds, rounded down: 100 frames at 8000 Hz are 12.5 ms and give 12, 10170 at 22050
    // Hz give 461.
    std::int32_t length;
};

// Block codecs get whole blocks, so that no padding lengthens the voice.
const CodecCase kPlayable[] = {
    {Codec::PcmU8, 8000, 1, 0.3, 300},
    {Codec::Pcm16, 22050, 2, 1.0, 1000},
    {Codec::Pcm24, 44100, 1, 0.5, 500},
    {Codec::Pcm32, 48000, 1, 0.2, 200},
    {Codec::Float, 32000, 2, 0.5, 500},
    {Codec::ALaw, 8000, 1, 0.5, 500},
    {Codec::MuLaw, 8000, 1, 1.5, 1500},
    {Codec::ImaAdpcm, 22050, 1, 10170.0 / 22050, 461},
    {Codec::MsAdpcm, 11025, 2, 11000.0 / 11025, 997},
    {Codec::Gsm610, 8000, 1, 0.8, 800},
    {Codec::Mp3, 22050, 1, 1.0, 1000},
    {Codec::Extensible, 44100, 2, 0.1, 100},
};

std::string encoded(const CodecCase& c)
{
    const sonavik::samplegen::VoiceShape shape{c.seconds, 150, 190, 600, 1500};
    return sonavik::samplegen::encodeWave(c.codec, c.rate, c.channels,
                                          sonavik::samplegen::voiceSound(shape, c.rate, c.channels));
}

class CodecTableTest : public ::testing::Test {
protected:
    // Opens the bytes as the player's file and returns the open's error message, if any.
    std::string openFailure(const std::string& bytes)
    {
        player.setFileName(folder.write("voice.wav", bytes));
        try {
            player.open();
        } catch (const EMCIDeviceError& error) {
            return error.what();
        }
        return {};
    }

    // Declared before the player and so destroyed after it: the folder outlives the player that
    // reads from it.
    sonavik::test::TempDir folder;
    std::unique_ptr<ManualClock> ownClock = std::make_unique<ManualClock>();
    // Bound before the player below takes the pointer over. Members are initialised in the order
    // of declaration, so moving this line below the player would bind it to nothing.
    ManualClock& clock = *ownClock;
    MediaPlayer player{std::move(ownClock)};
};

TEST_F(CodecTableTest, EveryPlayableEncodingOpensWithItsLength)
{
    for (const CodecCase& c : kPlayable) {
        SCOPED_TRACE(sonavik::samplegen::codecName(c.codec));
        EXPECT_EQ(openFailure(encoded(c)), "");
        ASSERT_TRUE(player.isHeld());
        EXPECT_EQ(player.length(), c.length);
        EXPECT_EQ(clock.requests().back(), "open " + std::to_string(c.rate) + " " + std::to_string(c.channels));
        player.play();
        clock.advance(static_cast<std::size_t>(c.rate) * 2);
        EXPECT_EQ(player.mode(), PlayerMode::Stopped);
        EXPECT_EQ(player.position(), c.length);
    }
}

std::string withByte(std::string bytes, std::size_t at, char value)
{
    // The wave came in by value, so the caller's copy stays whole for the next case.
    bytes[at] = value;
    return bytes;
}

std::string g721Wave()
{
    return sonavik::samplegen::encodeWave(Codec::G721Adpcm, 8000, 1, std::vector<float>(800, 0.1F));
}

std::string bigEndian(std::uint32_t value, int bytes)
{
    std::string out;
    // The highest byte goes first: 236 in four bytes gives 00 00 00 EC.
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// A 16-bit mono wave of 100 silent frames with every field big-endian.
std::string rifxWave()
{
    return "RIFX" + bigEndian(236, 4) + "WAVEfmt " + bigEndian(16, 4) + bigEndian(1, 2) + bigEndian(1, 2)
           + bigEndian(8000, 4) + bigEndian(16000, 4) + bigEndian(2, 2) + bigEndian(16, 2) + "data"
           + bigEndian(200, 4) + std::string(200, '\0');
}

// A Sun audio file: 16-bit mono PCM, 100 silent frames.
std::string sunAudio()
{
    return ".snd" + bigEndian(24, 4) + bigEndian(200, 4) + bigEndian(3, 4) + bigEndian(8000, 4) + bigEndian(1, 4)
           + std::string(200, '\0');
}

// Offsets into the 44-byte header of a 16-bit PCM wave.
constexpr std::size_t kChannelsAt = 22;
// The size is little-endian, so changing this one byte turns 16 into 8.
constexpr std::size_t kFmtSizeAt = 16;

TEST_F(CodecTableTest, RefusedFilesRaiseAMessageAndHoldNothing)
{
    const std::string pcm = sonavik::test::pcmWave(800);
    const struct {
        const char* name;
        std::string bytes;
        const char* phrase;
    } kRefused[] = {
        {"NoChannels", withByte(pcm, kChannelsAt, 0), ""},
        {"FmtChunkTooShort", withByte(pcm, kFmtSizeAt, 8), ""},
        {"HeaderOnly", pcm.substr(0, 20), ""},
        {"Empty", "", ""},
        {"G721", g721Wave(), "cannot play this encoding"},
        {"RifxBigEndian", rifxWave(), "RIFX"},
        {"SunAudio", sunAudio(), "Not a RIFF WAVE file"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.name);
        const std::string message = openFailure(c.bytes);
        EXPECT_NE(message, "");
        EXPECT_NE(message, sonavik::kUnknownErrorMessage);
        EXPECT_NE(message.find(c.phrase), std::string::npos) << message;
        EXPECT_FALSE(player.isHeld());
        EXPECT_EQ(openFailure(pcm), "");
        EXPECT_EQ(player.length(), 100);
    }
}

} // namespace
