// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings beyond the stock wave codecs, made at test time by the ffmpeg
// program, played to their declared end and held against FFmpeg's own decode.
#include "audio/FfmpegModule.h"
#include "audio/MediaPlayer.h"
#include "tests/audio/StderrCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/audio/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using sonavik::ManualClock;
using sonavik::MediaPlayer;
using sonavik::PlayerMode;
using sonavik::test::littleEndian16;
using sonavik::test::littleEndian32;

// Turns one-second sine tones into wave files with the ffmpeg program, plays them through
// MediaPlayer on a hand-moved clock, and compares the samples with ffmpeg's own float decode. A
// table row gives the encoder options and, where ffmpeg cannot write the wanted header, a function
// that rewrites the bytes. The fixture makes the voice, decodes the reference and opens the
// player, whose clock records both device requests and played samples. Later tests wrap ADTS data
// by hand, damage voices at known offsets, and open voices in child processes where the decoder
// module cannot be loaded.
struct FfmpegCase {
    // Serves both as the trace label and, with .wav added, as the file name in the temporary
    // folder, so two rows of the same name would write the same file.
    const char* name;
    const char* encoder; // ffmpeg's options for the encoding
    // Used twice: the tone is generated at this rate, and the player must ask the device for
    // exactly this rate.
    int rate;
    int channels;
    // Rewrites the ffmpeg-made voice into the one the case plays.
    std::string (*rewrite)(std::string wave) = nullptr;
};

std::uint32_t littleEndian32At(const std::string& bytes, std::size_t at)
{
    // Copied rather than read through a cast pointer, because a chunk may put the field at an
    // unaligned address. The caller must make sure that four bytes remain from `at`.
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The fmt chunk of an IMA ADPCM voice begins at 20; its tag made Xbox IMA ADPCM's.
std::string asXboxIma(std::string wave)
{
    // Two bytes replace two, so no chunk size has to change.
    return wave.replace(20, 2, littleEndian16(0x0069));
}

// The 20-byte fmt chunk of a mono IMA ADPCM voice made WAVE_FORMAT_EXTENSIBLE,
// whose valid bits are the 4 bits of a sample.
std::string asExtensibleIma(std::string wave)
{
    // A wave's first chunk body starts at 20 (12 bytes of RIFF header, 8 of chunk header), and the
    // tag takes 2 more. The 14 bytes are 2 + 4 + 4 + 2 + 2.
    const std::string fields = wave.substr(22, 14); // channels to bits per sample
    // The length is given because the literal holds zero bytes; without it the string would end at
    // the first of them.
    const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // The new body is 40 bytes: tag 2, copied fields 14, extension size 2, then the 22 bytes that
    // size announces: valid bits 2, channel mask 4, and 16 of GUID, which begins with the old tag.
    const std::string fmt = littleEndian16(0xFFFE) + fields + littleEndian16(22) + littleEndian16(4) +
        littleEndian32(4) + littleEndian16(0x0011) + guidTail;
    // Takes out the old chunk whole, header and body, so the voice grows by 20 bytes and whatever
    // follows moves up.
    wave.replace(12, 8 + 20, "fmt " + littleEndian32(static_cast<std::uint32_t>(fmt.size())) + fmt);
    // Must come after the chunk is exchanged, since the RIFF size is taken from the new length,
    // less the 8 bytes of the RIFF word and the size itself.
    return wave.replace(4, 4, littleEndian32(static_cast<std::uint32_t>(wave.size() - 8)));
}

// ffmpeg's RF64 voice as BW64 writes it: the same but for its first word.
std::string asBw64(std::string wave)
{
    return wave.replace(0, 4, "BW64");
}

// ffmpeg's WMA 2 voice as XWMA: its form word, its fmt, fact and data chunks.
std::string asXwma(std::string wave)
{
    // All three chunks must be present: a failed find gives npos, and substr would then throw.
    const std::size_t fmt = wave.find("fmt ");
    const std::size_t fact = wave.find("fact");
    const std::size_t data = wave.find("data");
    // The fmt chunk's length comes from its own size field, the fact chunk is 8 bytes of header
    // and 4 of count, and data runs to the end of the file. Any chunk between them is left out.
    std::string chunks =
        wave.substr(fmt, 8 + littleEndian32At(wave, fmt + 4)) + wave.substr(fact, 12) + wave.substr(data);
    // The size counts the 4 bytes of the form word as well as the chunks.
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "XWMA" + chunks;
}

// Sine tones of a second, a different one in each channel.
const FfmpegCase kEncodings[] = {
    {"Mp2", "-c:a mp2", 44100, 2},
    {"Wma1", "-c:a wmav1", 44100, 2},
    {"Wma2", "-c:a wmav2", 22050, 1},
    {"Ac3", "-c:a ac3", 48000, 2},
    {"Eac3Extensible", "-c:a eac3", 48000, 2},
    {"YamahaAdpcm", "-c:a adpcm_yamaha", 22050, 2},
    {"G722", "-c:a g722", 16000, 1},
    {"G726", "-c:a g726 -b:a 32k", 8000, 1},
    {"Float64Extensible", "-c:a pcm_f64le", 44100, 2},
    {"Pcm64Extensible", "-c:a pcm_s64le", 44100, 2},
    {"Dts", "-c:a dts -strict -2", 48000, 2},
    {"XboxImaAdpcm", "-c:a adpcm_ima_wav", 22050, 1, asXboxIma},
    {"ExtensibleImaAdpcm", "-c:a adpcm_ima_wav", 22050, 1, asExtensibleIma},
    {"Flac", "-c:a flac", 44100, 2},
    {"SwfAdpcm", "-c:a adpcm_swf", 22050, 1},
    {"DfpwmExtensible", "-c:a dfpwm", 48000, 1},
    {"Bw64", "-c:a pcm_s16le -rf64 always", 22050, 2, asBw64},
    {"Xwma", "-c:a wmav2", 22050, 1, asXwma},
};

std::string toneSource(int rate, int channels)
{
    // The bar separates the channels' expressions. Different pitches and levels make swapped or
    // mixed channels show up in the comparison.
    const std::string tones = channels == 1 ? "0.5*sin(440*2*PI*t)" : "0.5*sin(440*2*PI*t)|0.4*sin(660*2*PI*t)";
    // The single quotes keep the shell from acting on the bar, the stars and the parentheses.
    return "-f lavfi -i 'aevalsrc=" + tones + ":s=" + std::to_string(rate) + ":d=1'";
}

bool runFfmpeg(const std::string& arguments)
{
    // Messages are discarded, so the exit status alone tells of failure. -y lets a file be written
    // again under the same name, and -nostdin keeps ffmpeg from waiting for input.
    return std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " 2>/dev/null").c_str()) == 0;
}

std::vector<float> floatsOf(const std::string& bytes)
{
    // The division rounds down, so an incomplete last sample is dropped: 10 bytes give 2 floats.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The fact chunk's frame count of an ffmpeg-made voice; the data chunk's frames without one.
std::size_t declaredFrames(const std::string& wave, int channels, std::size_t bytesPerSample)
{
    const std::size_t fact = wave.find("fact");
    std::uint32_t frames = 0;
    if (fact != std::string::npos) {
        // Skips the chunk's id and size, 4 bytes each, to reach the count, which is per channel.
        std::memcpy(&frames, wave.data() + fact + 8, 4);
        return frames;
    }
    const std::size_t data = wave.find("data");
    std::memcpy(&frames, wave.data() + data + 4, 4);
    // The size in bytes over the bytes of one frame: a second of 64-bit stereo at 44100 Hz has
    // 705600 bytes, and 705600 / (2 * 8) = 44100.
    return frames / (channels * bytesPerSample);
}

class FfmpegCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running at all, so a machine without ffmpeg
        // reports skipped tests and not failed ones.
        if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "the ffmpeg program is not installed (tools/setup installs it)";
    }

    // Makes the voice; empty when ffmpeg cannot.
    std::string makeVoice(const FfmpegCase& c)
    {
        const std::string path = folder.path(std::string(c.name) + ".wav");
        if (!runFfmpeg(toneSource(c.rate, c.channels) + " " + c.encoder + " " + path))
            return {};
        std::string wave = sonavik::test::readWholeFile(path);
        if (c.rewrite)
            wave = c.rewrite(wave);
        // Goes back under the same name, so the file that is played is also the one ffmpeg decodes
        // for reference, rewritten header included.
        return folder.write(std::string(c.name) + ".wav", wave);
    }

    std::vector<float> ffmpegDecode(const std::string& voice)
    {
        const std::string raw = voice + ".f32";
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(runFfmpeg("-i " + voice + " -f f32le -c:a pcm_f32le " + raw));
        return floatsOf(sonavik::test::readWholeFile(raw));
    }

    std::string openFailure(const std::string& path)
    {
        player.setFileName(path);
        const sonavik::Result<void, sonavik::PlayRefusal> opened = player.open();
        // An empty string means opened, so comparing with "" prints the refusal's own text when a
        // test fails. After success the voice stays open.
        return opened ? std::string() : sonavik::englishText(opened.error());
    }

    // Declared first and so destroyed last, after the player that reads files from it.
    sonavik::test::TempDir folder;
    std::unique_ptr<ManualClock> ownClock = std::make_unique<ManualClock>();
    // Bound before the pointer is moved into the player below. The clock object itself stays where
    // it is, so the reference holds as long as the player lives; these three members must keep
    // their order.
    ManualClock& clock = *ownClock;
    MediaPlayer player{std::move(ownClock)};
};

TEST_F(FfmpegCodecTest, EveryEncodingPlaysToItsDeclaredEndAsFfmpegDecodesIt)
{
    for (const FfmpegCase& c : kEncodings) {
        SCOPED_TRACE(c.name);
        const std::string voice = makeVoice(c);
        ASSERT_FALSE(voice.empty()) << "ffmpeg cannot write " << c.encoder;
        const std::vector<float> reference = ffmpegDecode(voice);
        const auto width = static_cast<std::size_t>(c.channels);
        // The shorter of the two counts, so that the comparison below never reads past the
        // reference.
        const std::size_t frames =
            std::min(declaredFrames(sonavik::test::readWholeFile(voice), c.channels, 8), reference.size() / width);
        // Made anew for each encoding, so that output is blamed on the right one, and after ffmpeg
        // has done its work.
        sonavik::test::StderrCapture stderrOutput;
        ASSERT_EQ(openFailure(voice), "");
        EXPECT_EQ(clock.requests().back(), "open " + std::to_string(c.rate) + " " + std::to_string(c.channels));
        EXPECT_TRUE(player.play());
        // One clock serves all encodings and its samples pile up, so this marks where the current
        // voice begins.
        const std::size_t before = clock.played().size();
        // One frame short of the end must still be playing and the next must stop it, which pins
        // the end to the exact frame.
        clock.advance(frames - 1);
        EXPECT_EQ(player.mode(), PlayerMode::Playing);
        clock.advance(1);
        EXPECT_EQ(player.mode(), PlayerMode::Stopped);
        // A copy, since the second playing below adds to the clock's samples.
        const std::vector<float> played(clock.played().begin() + static_cast<std::ptrdiff_t>(before),
                                        clock.played().end());
        float worst = 0.0F;
        for (std::size_t i = 0; i < frames * width; ++i)
            worst = std::max(worst, std::fabs(played[i] - reference[i]));
        // libmpg123 decodes MPEG as exactly as FFmpeg, by its own arithmetic.
        EXPECT_LT(worst, 1e-3F);
        EXPECT_TRUE(player.seekToStart());
        EXPECT_TRUE(player.play());
        clock.advance(frames);
        EXPECT_EQ(player.mode(), PlayerMode::Stopped) << "plays again after a seek to the start";
        // The second playing must repeat the first bit for bit, with no tolerance: a decoder that
        // kept state across the seek would differ.
        EXPECT_TRUE(std::equal(played.begin(), played.end(),
                               clock.played().end() - static_cast<std::ptrdiff_t>(played.size())));
        player.close();
        EXPECT_EQ(stderrOutput.text(), "");
    }
}

// An ADTS stream in a wave of tag 0x1600, with a fact chunk of `frames`.
std::string adtsWave(const std::string& adts, int rate, int channels, std::uint32_t frames)
{
    // Adds up to 18 bytes: the 16 common fields and an extension size of 0.
    const std::string fmt = littleEndian16(0x1600) + littleEndian16(static_cast<std::uint16_t>(channels)) +
        littleEndian32(static_cast<std::uint32_t>(rate)) + littleEndian32(16000) + littleEndian16(1) +
        littleEndian16(0) + littleEndian16(0);
    std::string chunks = "fmt " + littleEndian32(static_cast<std::uint32_t>(fmt.size())) + fmt + "fact" +
        littleEndian32(4) + littleEndian32(frames) + "data" + littleEndian32(static_cast<std::uint32_t>(adts.size())) +
        adts;
    // RIFF chunks start at even offsets. The pad byte counts in the RIFF size below but not in the
    // data chunk's own size: 5 bytes of data are declared as 5 and take 6.
    if (adts.size() % 2 == 1)
        chunks += '\0';
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// FFmpeg cannot decode the raw AAC that ffmpeg writes into a wave; ADTS it decodes.
TEST_F(FfmpegCodecTest, AnAdtsAacVoicePlaysToItsDeclaredEndAsFfmpegDecodesIt)
{
    const std::string adts = folder.path("voice.aac");
    ASSERT_TRUE(runFfmpeg(toneSource(44100, 2) + " -c:a aac -f adts " + adts));
    const std::string voice = folder.write("aac.wav", adtsWave(sonavik::test::readWholeFile(adts), 44100, 2, 44100));
    const std::vector<float> reference = ffmpegDecode(voice);
    // The loop below indexes 88200 samples of the reference, so a shorter decode has to end the
    // test here.
    ASSERT_GE(reference.size(), 2U * 44100);
    ASSERT_EQ(openFailure(voice), "");
    EXPECT_EQ(*player.length(), 1000);
    EXPECT_TRUE(player.play());
    clock.advance(44100 - 1);
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    clock.advance(1);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    float worst = 0.0F;
    // Nothing else has been played on this test's clock, so the voice starts at sample 0.
    for (std::size_t i = 0; i < 2U * 44100; ++i)
        worst = std::max(worst, std::fabs(clock.played()[i] - reference[i]));
    EXPECT_LT(worst, 1e-6F);
}

std::string withBytes(std::string wave, std::size_t at, const std::string& bytes)
{
    // Overwrites in place; the length stays the same as long as the bytes fit before the end.
    return wave.replace(at, bytes.size(), bytes);
}

std::string noise(std::size_t count)
{
    std::string bytes;
    // The same bytes on every run, so a failure can be repeated: 13, 151, 38 and so on, repeating
    // after 251.
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

// Offsets into the header of ffmpeg's WMA 2 voice: block align, then the extra data.
constexpr std::size_t kBlockAlignAt = 32;
// The fmt body starts at 20, and 16 bytes of fields and the 2-byte extension size come before the
// extra data.
constexpr std::size_t kExtraDataAt = 38;
// After the 2 bytes of tag and 2 of channels that open the fmt body at 20.
constexpr std::size_t kRateAt = 24;

TEST_F(FfmpegCodecTest, DamagedVoicesSayWhyOrPlayWhatIsLeftAndPrintNothing)
{
    const std::string wma = sonavik::test::readWholeFile(makeVoice({"Wma2", "-c:a wmav2", 22050, 1}));
    const std::string ac3 = sonavik::test::readWholeFile(makeVoice({"Ac3", "-c:a ac3", 48000, 2}));
    ASSERT_FALSE(wma.empty());
    // Past the chunk's id and size, to the first byte of encoded data.
    const std::size_t wmaData = wma.find("data") + 8;
    const struct {
        const char* name;
        std::string bytes;
        const char* message; // empty: plays what it can
    } kDamaged[] = {
        {"TruncatedPacket", wma.substr(0, wmaData + 5000), ""},
        {"NoisyPacket", withBytes(wma, wmaData + 3000, noise(700)), ""},
        {"BlockAlignZero", withBytes(wma, kBlockAlignAt, littleEndian16(0)),
         "The voice's WMA 2 data cannot be decoded"},
        {"GarbageExtraData", withBytes(wma, kExtraDataAt, noise(10)), "The voice's WMA 2 data cannot be decoded"},
        {"RateZero", withBytes(wma, kRateAt, littleEndian32(0)), "The voice's sample rate is 0"},
        {"NoiseForPartOfTheData", withBytes(ac3, ac3.find("data") + 8, noise(20000)), ""},
    };
    for (const auto& c : kDamaged) {
        SCOPED_TRACE(c.name);
        sonavik::test::StderrCapture stderrOutput;
        const std::string message = openFailure(folder.write("damaged.wav", c.bytes));
        // Compares only the start of the message. An empty expectation matches any text, so for
        // those rows the check on isHeld() below decides.
        EXPECT_EQ(message.substr(0, std::strlen(c.message)), c.message) << message;
        EXPECT_EQ(player.isHeld(), *c.message == '\0') << message;
        if (player.isHeld()) {
            EXPECT_TRUE(player.play());
            // Two seconds at 22050 Hz but only 0.92 at 48000, so the AC-3 voice must end before
            // its full second: what the noise destroyed is not made up with silence.
            clock.advance(22050 * 2);
            EXPECT_EQ(player.mode(), PlayerMode::Stopped);
            player.close();
        }
        EXPECT_EQ(stderrOutput.text(), "");
    }
}

// Run in a process of its own, which has not loaded the module yet.
TEST_F(FfmpegCodecTest, WithoutTheModuleItsVoicesSayWhatToInstallAndTheOthersPlay)
{
    const std::string wma = makeVoice({"Wma2", "-c:a wmav2", 22050, 1});
    const std::string pcm = folder.write("pcm.wav", sonavik::test::pcmWave(800));
    const std::string missing = folder.path("lib/sonavik-ffmpeg.so");
    // A file that exists but cannot be loaded, which must give a different message from a file
    // that is absent.
    const std::string present = folder.write("sonavik-ffmpeg.so", "not a library");
    // In this style the child starts the program again and runs this test from its beginning,
    // instead of going on from a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refusal = [&](const std::string& module) {
        sonavik::setFfmpegModulePath(module);
        const bool pcmPlays = openFailure(pcm).empty();
        // Asked between the two opens: playing PCM alone must not have loaded the module.
        const bool loaded = sonavik::isFfmpegModuleLoaded();
        const std::string message = openFailure(wma);
        // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to be
        // printed there; the two flags help to read a failure.
        std::fprintf(stderr, "%s|%d%d", message.c_str(), pcmPlays, loaded);
        const bool pcmPlaysAfter = openFailure(pcm).empty();
        // std::exit does not destroy the fixture, so the player is closed by hand.
        player.close();
        std::exit(pcmPlays && !loaded && pcmPlaysAfter ? 0 : 1);
    };
    EXPECT_EXIT(refusal(missing), testing::ExitedWithCode(0),
                "WMA 2 \\(format 0x0161\\), needs Sonavik's FFmpeg module, which is missing: install sonavik-ffmpeg");
    EXPECT_EXIT(refusal(present), testing::ExitedWithCode(0),
                "needs FFmpeg's libraries, which are missing: install the packages libavcodec59 libavformat59");
}

} // namespace
