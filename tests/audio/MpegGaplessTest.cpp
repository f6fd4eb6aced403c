// SPDX-License-Identifier: GPL-3.0-or-later
// MP3 in a wave file without the Info tag that tells libmpg123 its delay: the
// fact chunk's length, played from the first frame of sound, as the same
// stream with its tag plays.
#include "audio/WaveDecoder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace sonavik::test;

constexpr std::uint32_t kFrames = 88200;

std::string mp3Wave(const std::string& stream, std::optional<std::uint32_t> fact)
{
    const std::string fmt = littleEndian16(0x0055) + littleEndian16(1) + littleEndian32(44100) + littleEndian32(16000) +
        littleEndian16(1) + littleEndian16(0);
    const std::string chunks =
        chunk("fmt ", fmt) + (fact ? chunk("fact", littleEndian32(*fact)) : std::string()) + chunk("data", stream);
    return "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The bytes of the MPEG-1 Layer III frame at the stream's start.
std::size_t firstFrameBytes(const std::string& stream)
{
    static const int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    const auto byte = static_cast<unsigned char>(stream.at(2));
    return static_cast<std::size_t>(144000 * kKbps[byte >> 4] / 44100 + ((byte >> 1) & 1));
}

std::vector<float> playedToTheEnd(const std::string& path, std::uint64_t& declared)
{
    sonavik::DecoderResult decoder = sonavik::openWaveDecoder(path);
    EXPECT_TRUE(decoder) << sonavik::englishText(decoder.error());
    if (!decoder)
        return {};
    declared = (*decoder)->frames();
    std::vector<float> played(declared + 4096);
    std::size_t got = 0;
    while (const std::size_t more = (*decoder)->read(played.data() + got, played.size() - got))
        got += more;
    played.resize(got);
    return played;
}

TEST(MpegGaplessTest, AFactChunkPlaysTheWholeSoundAsTheTaggedStreamDoes)
{
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the ffmpeg program is not installed (tools/setup installs it)";
    TempDir folder;
    const std::string mp3 = folder.path("tone.mp3");
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i 'aevalsrc=0.5*sin(440*2*PI*t):s=44100:d=2' "
                           "-c:a libmp3lame -b:a 128k -id3v2_version 0 -write_xing 1 " +
                           mp3)
                              .c_str()),
              0);
    const std::string tagged = readWholeFile(mp3);
    ASSERT_NE(tagged.find("Info"), std::string::npos) << "ffmpeg wrote no Info tag";
    const std::string untagged = tagged.substr(firstFrameBytes(tagged));

    std::uint64_t taggedFrames = 0;
    const std::vector<float> reference = playedToTheEnd(folder.write("tagged.wav", mp3Wave(tagged, {})), taggedFrames);
    ASSERT_EQ(taggedFrames, kFrames);
    ASSERT_EQ(reference.size(), kFrames);

    std::uint64_t frames = 0;
    const std::vector<float> played = playedToTheEnd(folder.write("fact.wav", mp3Wave(untagged, kFrames)), frames);
    EXPECT_EQ(frames, kFrames);
    ASSERT_EQ(played.size(), kFrames);
    for (std::size_t i = 0; i < kFrames; ++i)
        ASSERT_EQ(played[i], reference[i]) << "frame " << i;

    // A seek goes to the frame in the sound, past the delay; the first
    // frames decoded after it lack their Layer III overlap.
    sonavik::DecoderResult decoder = sonavik::openWaveDecoder(folder.path("fact.wav"));
    ASSERT_TRUE(decoder);
    constexpr std::size_t kTarget = kFrames / 2;
    constexpr std::size_t kSettling = 2 * 1152;
    ASSERT_TRUE((*decoder)->seek(kTarget));
    std::vector<float> after(2 * kSettling);
    ASSERT_EQ((*decoder)->read(after.data(), after.size()), after.size());
    for (std::size_t i = kSettling; i < after.size(); ++i)
        ASSERT_NEAR(after[i], reference[kTarget + i], 1e-3F) << "frame " << kTarget + i;

    // A fact chunk of all ones is no length: the length comes from the data.
    const std::vector<float> unset = playedToTheEnd(folder.write("unset.wav", mp3Wave(untagged, 0xFFFFFFFF)), frames);
    EXPECT_EQ(frames, 78U * 1152U);
    EXPECT_EQ(unset.size(), frames);
}

} // namespace
