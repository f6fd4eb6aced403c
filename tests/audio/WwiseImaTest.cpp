// SPDX-License-Identifier: GPL-3.0-or-later
// Wwise's IMA ADPCM, made from ffmpeg's IMA ADPCM blocks laid out as Wwise
// lays them out, played to its end and held against FFmpeg's decode of the
// blocks it came from.
#include "audio/VoiceBytes.h"
#include "audio/VoiceDetails.h"
#include "audio/WaveDecoder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace sonavik::test;

// One channel's share of a block: a 4-byte header and 32 bytes of nibbles.
constexpr std::size_t kPartBytes = 36;
// The header's own sample is the first frame, and 63 of the 64 nibbles give the rest.
constexpr std::size_t kFramesPerPart = 64;
// ffmpeg's blocks: 64 bytes a channel, the header and 120 nibbles.
constexpr std::size_t kFfmpegPartBytes = 64;
// The header's sample and one frame for each nibble: 1 + (64 - 4) * 2 = 121.
constexpr std::size_t kFfmpegFramesPerBlock = 121;

// Reads a little-endian number. The casts to unsigned char keep a byte of 0x80 or more from being
// sign-extended where char is signed, which would set the upper bits of the result.
std::uint16_t u16At(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Each of ffmpeg's blocks (IMA ADPCM of WAVE, whose channels take turns
// every four bytes) as one of Wwise's: each channel's header, then its first
// 32 bytes of nibbles in their order.
std::string wwiseData(const std::string& imaData, std::size_t channels)
{
    const std::size_t blockBytes = kFfmpegPartBytes * channels;
    std::string data;
    // A block cut short at the end of the data is left out.
    for (std::size_t block = 0; block + blockBytes <= imaData.size(); block += blockBytes) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            data += imaData.substr(block + 4 * channel, 4);
            // ffmpeg's nibbles start after all the channels' headers, in groups of four bytes that
            // go round the channels. For stereo, channel 1 and `at` 5, the byte is at 8 + 1 * 8 +
            // 4 + 1 = 21 in the block: the second byte of that channel's second group.
            for (std::size_t at = 0; at < kPartBytes - 4; ++at)
                data += imaData[block + 4 * channels + (at / 4) * 4 * channels + 4 * channel + at % 4];
        }
    }
    return data;
}

std::string wwiseWave(const std::string& data, std::uint16_t channels, std::uint32_t rate)
{
    // 36 for mono and 72 for stereo.
    const auto blockAlign = static_cast<std::uint16_t>(kPartBytes * channels);
    // The fields stand in the order of a WAVE format chunk. The bytes per second are rounded down:
    // 22050 * 36 / 64 gives 12403 for mono. The 6 counts the bytes that follow it, two for the
    // frames per part and four for the last field.
    const std::string fmt = littleEndian16(0x0002) + littleEndian16(channels) + littleEndian32(rate) +
        littleEndian32(rate * blockAlign / kFramesPerPart) + littleEndian16(blockAlign) + littleEndian16(4) +
        littleEndian16(6) + littleEndian16(kFramesPerPart) + littleEndian32(channels == 1 ? 4 : 3);
    const std::string chunks = chunk("fmt ", fmt) + chunk("data", data);
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not "RIFF" or the size
    // itself.
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// True only when ffmpeg ends with status 0. The arguments pass through the shell, so the caller
// has to quote what the shell would interpret.
bool runFfmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " 2>/dev/null").c_str()) == 0;
}

TEST(WwiseImaTest, MonoAndStereoPlayToTheirEndAsFfmpegDecodesTheirBlocks)
{
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the ffmpeg program is not installed (tools/setup installs it)";
    const TempDir folder;
    for (const std::size_t channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::string tones = channels == 1 ? "0.5*sin(440*2*PI*t)" : "0.5*sin(440*2*PI*t)|0.4*sin(660*2*PI*t)";
        const std::string ima = folder.path("ima.wav");
        const std::string decoded = folder.path("ima.f32");
        // The single quotes keep the shell from taking the parentheses, stars and the bar in the
        // expressions as its own. The bar separates the channels' expressions for aevalsrc.
        ASSERT_TRUE(runFfmpeg("-f lavfi -i 'aevalsrc=" + tones + ":s=22050:d=1' -c:a adpcm_ima_wav -block_size " +
                              std::to_string(kFfmpegPartBytes * channels) + " " + ima));
        ASSERT_TRUE(runFfmpeg("-i " + ima + " -f f32le -c:a pcm_f32le " + decoded));
        const std::string imaWave = readWholeFile(ima);
        // Byte 32 of the file is the format chunk's block alignment: 12 bytes of RIFF header, 8 of
        // chunk header and 12 of earlier fields. The regrouping relies on this size, so a
        // different one ends the test here.
        ASSERT_EQ(u16At(imaWave, 32), kFfmpegPartBytes * channels) << "ffmpeg's block size";
        // Keeps the first 36 bytes, up to the end of the 16 basic format bytes, and joins the data
        // chunk straight on, dropping the format's extra bytes and any chunk in between.
        const std::string data = dataBodyOf(imaWave.substr(0, 36) + imaWave.substr(imaWave.find("data")));
        const std::string floats = readWholeFile(decoded);
        std::vector<float> reference(floats.size() / sizeof(float));
        std::memcpy(reference.data(), floats.data(), reference.size() * sizeof(float));

        const std::string wwise = wwiseData(data, channels);
        const std::size_t blocks = wwise.size() / (kPartBytes * channels);
        const std::string path =
            folder.write("wwise.wav", wwiseWave(wwise, static_cast<std::uint16_t>(channels), 22050));
        sonavik::DecoderResult decoder = sonavik::openWaveDecoder(path);
        ASSERT_TRUE(decoder) << sonavik::englishText(decoder.error());
        ASSERT_EQ((*decoder)->frames(), blocks * kFramesPerPart);
        ASSERT_EQ((*decoder)->channels(), static_cast<int>(channels));
        // Room for 100 frames more than expected, so that a decoder running past the end is
        // noticed and not merely stopped by a full buffer.
        std::vector<float> played((blocks * kFramesPerPart + 100) * channels);
        std::size_t got = 0;
        // Reads count in frames while the buffer holds samples, hence the factor of `channels`.
        // The loop ends at the first read that gives nothing.
        while (const std::size_t more =
                   (*decoder)->read(played.data() + got * channels, played.size() / channels - got))
            got += more;
        ASSERT_EQ(got, blocks * kFramesPerPart);

        // Each of Wwise's frames is the one at the same place in ffmpeg's block.
        for (std::size_t block = 0; block < blocks; ++block) {
            for (std::size_t frame = 0; frame < kFramesPerPart; ++frame) {
                for (std::size_t channel = 0; channel < channels; ++channel) {
                    // Both sides advance by their own block length: frame 5 of block 2 is frame
                    // 133 of what was played and 247 of the reference. ffmpeg's frames 64 to 120
                    // of each block have no counterpart and are passed over.
                    ASSERT_EQ(played[(block * kFramesPerPart + frame) * channels + channel],
                              reference[(block * kFfmpegFramesPerBlock + frame) * channels + channel])
                        << "block " << block << " frame " << frame << " channel " << channel;
                }
            }
        }

        // A seek lands on the very frame, back as well as forth.
        for (const std::size_t target : {got / 2, std::size_t{5}, got - 3, kFramesPerPart, got / 3}) {
            // The decoder stands at its end before the first target. In turn the targets go back
            // to the middle, back into the first block, forward to near the end, back to the first
            // frame of the second block and forward again.
            SCOPED_TRACE(target);
            ASSERT_TRUE((*decoder)->seek(target));
            std::vector<float> after(100 * channels);
            const std::size_t read = (*decoder)->read(after.data(), 100);
            // A read near the end comes up short: from `got - 3` only 3 of the 100 frames asked
            // for are left.
            ASSERT_EQ(read, std::min<std::size_t>(100, got - target));
            for (std::size_t i = 0; i < read * channels; ++i)
                ASSERT_EQ(after[i], played[target * channels + i]) << "sample " << i;
        }

        sonavik::BytesResult bytes = sonavik::openFileBytes(path);
        ASSERT_TRUE(bytes);
        const sonavik::VoiceDetails details = sonavik::readVoiceDetails(**bytes);
        EXPECT_TRUE(details.playable) << details.error;
        EXPECT_EQ(details.codec, "Wwise IMA");
        EXPECT_EQ(details.frames, blocks * kFramesPerPart);
    }
}

} // namespace
