// SPDX-License-Identifier: GPL-3.0-or-later
// Seeking on every route, held against a decode of the same voice from its start.
#include "audio/WaveDecoder.h"
#include "tests/audio/StderrCapture.h"
#include "tests/support/TempDir.h"
#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

using sonavik::WaveDecoder;
using sonavik::samplegen::Codec;

// How much a route may be off: 0 for the exact ones, else up to one codec frame either way.
struct SeekCase {
    // Also the trace label and the stem of the wave's file name.
    const char* name;
    // 0 also makes checkSeeks() demand equality in place of a best match.
    std::size_t slack;
    // Frames after the seek that may differ: a lossy decoder's first frame lacks its overlap.
    std::size_t settling;
};

// Decodes from the decoder's present position, so it gives the whole voice only on a decoder not
// yet read. read() counts in frames while the vector holds interleaved samples, hence the factor
// of channels in each offset.
std::vector<float> decodeAll(WaveDecoder& decoder)
{
    std::vector<float> samples(decoder.frames() * static_cast<std::size_t>(decoder.channels()));
    std::size_t done = 0;
    while (done < decoder.frames()) {
        const std::size_t got =
            decoder.read(samples.data() + done * static_cast<std::size_t>(decoder.channels()), 1000);
        if (got == 0)
            break;
        done += got;
    }
    // Drops the part that was never filled if the decoder ended early; checkSeeks() takes the
    // voice's true length from this size.
    samples.resize(done * static_cast<std::size_t>(decoder.channels()));
    return samples;
}

// Makes a single read() and shrinks the result to what came, so a short read shows in the size.
std::vector<float> readFrames(WaveDecoder& decoder, std::size_t frames)
{
    std::vector<float> samples(frames * static_cast<std::size_t>(decoder.channels()));
    samples.resize(decoder.read(samples.data(), frames) * static_cast<std::size_t>(decoder.channels()));
    return samples;
}

// The largest difference of `got` from `reference` at frame `at`, past the first `settling` frames.
float worstDifference(const std::vector<float>& got, const std::vector<float>& reference, std::size_t at,
                      std::size_t settling, std::size_t width)
{
    float worst = 0.0F;
    for (std::size_t i = settling * width; i < got.size(); ++i) {
        // Samples beyond the reference's end have nothing to match, and infinity fails whatever
        // limit the caller sets.
        if (at * width + i >= reference.size())
            return std::numeric_limits<float>::infinity();
        worst = std::max(worst, std::fabs(got[i] - reference[at * width + i]));
    }
    return worst;
}

// The shift within `slack` frames at which `got` best matches the reference at `target`.
float bestDifference(const std::vector<float>& got, const std::vector<float>& reference, std::size_t target,
                     const SeekCase& c, std::size_t width)
{
    float best = std::numeric_limits<float>::infinity();
    // The frames are unsigned, so a target below the slack starts at 0 instead of wrapping: target
    // 0 with slack 1152 tries shifts 0 to 1152.
    const std::size_t from = target > c.slack ? target - c.slack : 0;
    for (std::size_t at = from; at <= target + c.slack; ++at)
        best = std::min(best, worstDifference(got, reference, at, c.settling, width));
    return best;
}

class SeekTest : public ::testing::Test {
protected:
    std::unique_ptr<WaveDecoder> open(const std::string& path)
    {
        sonavik::DecoderResult decoder = sonavik::openWaveDecoder(path);
        EXPECT_TRUE(decoder);
        // A null pointer lets checkSeeks() stop at its own assertion, as a fatal one cannot be
        // used in a function that returns a value.
        return decoder ? std::move(*decoder) : nullptr;
    }

    // Seeks to the first, a middle and the last frame, in an order that goes
    // back as well as forth, and past the end, comparing what follows with the reference.
    void checkSeeks(const std::string& path, const SeekCase& c)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WaveDecoder> decoder = open(path);
        ASSERT_TRUE(decoder);
        // The reference comes from the same decoder, which is left at its end, so the first seek
        // below already goes back.
        const std::vector<float> reference = decodeAll(*decoder);
        const auto width = static_cast<std::size_t>(decoder->channels());
        const std::size_t frames = reference.size() / width;
        // Keeps the voice long enough for the comparisons to mean something: the Mp3 case needs
        // more than 4 * (1152 + 2304 + 1) = 13828 frames.
        ASSERT_GT(frames, 4 * (c.slack + c.settling + 1));
        // Leaves plenty to compare once the settling frames are skipped: 2 * 3456 + 256 = 7168
        // frames for Mp3, of which the first 2304 are ignored. An exact route gets 256.
        const std::size_t checked = 2 * (c.slack + c.settling) + 256;
        // The middle comes twice, reached from the end and then from a third of the way, so a
        // landing that depends on the starting place shows.
        for (const std::size_t target : {frames / 2, std::size_t{0}, frames - 1, frames / 3, frames / 2}) {
            SCOPED_TRACE(target);
            ASSERT_TRUE(decoder->seek(target));
            const std::vector<float> got = readFrames(*decoder, std::min(checked, frames - target));
            if (c.slack == 0) {
                // The size is checked first, because an empty read would compare as no difference
                // at all. At the last frame just one frame is due.
                ASSERT_EQ(got.size(), std::min(checked, frames - target) * width);
                EXPECT_EQ(worstDifference(got, reference, target, 0, width), 0.0F);
            } else if (frames - target > checked) {
                // At the last frame too little sound is left to settle and compare, so there a
                // lossy route is held only to the seek's success.
                EXPECT_LT(bestDifference(got, reference, target, c, width), 1e-3F);
            }
        }
        // Seeking past the end succeeds; it is the next read that reports the end.
        EXPECT_TRUE(decoder->seek(frames + 10));
        std::vector<float> after(16 * width);
        EXPECT_EQ(decoder->read(after.data(), 16), 0U) << "past the end the voice has ended";
        ASSERT_TRUE(decoder->seek(frames / 4)) << "and a seek brings it back";
        EXPECT_FALSE(readFrames(*decoder, 16).empty());
    }

    sonavik::test::TempDir folder;
};

struct SndfileCase {
    SeekCase seek;
    Codec codec;
    int rate;
    int channels;
};

TEST_F(SeekTest, LibsndfileEncodingsLandOnTheVeryFrame)
{
    // The ADPCM and GSM encodings store blocks of many samples, yet they too have to land inside a
    // block on the exact frame, so slack and settling are 0 throughout.
    const SndfileCase cases[] = {
        {{"Pcm16", 0, 0}, Codec::Pcm16, 22050, 2},       {{"PcmU8", 0, 0}, Codec::PcmU8, 8000, 1},
        {{"Float", 0, 0}, Codec::Float, 32000, 2},       {{"ALaw", 0, 0}, Codec::ALaw, 8000, 1},
        {{"ImaAdpcm", 0, 0}, Codec::ImaAdpcm, 22050, 1}, {{"ImaAdpcmStereo", 0, 0}, Codec::ImaAdpcm, 44100, 2},
        {{"MsAdpcm", 0, 0}, Codec::MsAdpcm, 11025, 2},   {{"Gsm610", 0, 0}, Codec::Gsm610, 8000, 1},
    };
    for (const SndfileCase& c : cases) {
        const sonavik::samplegen::VoiceShape shape{1.3, 150, 190, 600, 1500};
        const std::string bytes = sonavik::samplegen::encodeWave(
            c.codec, c.rate, c.channels, sonavik::samplegen::voiceSound(shape, c.rate, c.channels));
        checkSeeks(folder.write(std::string(c.seek.name) + ".wav", bytes), c.seek);
    }
}

// Errors are discarded, so the exit status is all that tells a failure.
bool runFfmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " 2>/dev/null").c_str()) == 0;
}

struct EncodedCase {
    SeekCase seek;
    const char* encoder; // ffmpeg's options
    int rate;
    int channels;
};

// MPEG goes through libmpg123, the rest through the FFmpeg module.
TEST_F(SeekTest, CodecsOfFramesLandWithinOneFrame)
{
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the ffmpeg program is not installed (tools/setup installs it)";
    // Each lossy route may be off by one codec frame and gets two to settle; the Yamaha ADPCM and
    // 64-bit float routes must be exact.
    const EncodedCase cases[] = {
        {{"Mp3", 1152, 2 * 1152}, "-c:a libmp3lame -b:a 64k", 22050, 1},
        {{"Mp2", 1152, 2 * 1152}, "-c:a mp2", 44100, 2},
        {{"Wma2", 2048, 2 * 2048}, "-c:a wmav2", 22050, 1},
        {{"Ac3", 1536, 2 * 1536}, "-c:a ac3", 48000, 2},
        {{"YamahaAdpcm", 0, 0}, "-c:a adpcm_yamaha", 22050, 2},
        {{"Float64Extensible", 0, 0}, "-c:a pcm_f64le", 44100, 2},
    };
    for (const EncodedCase& c : cases) {
        const std::string path = folder.path(std::string(c.seek.name) + ".wav");
        // The factor sin(3*PI*t) swells the first tone slowly, so that places a whole period apart
        // still differ in level. The two expressions make two channels, which -ac 1 mixes down for
        // the mono cases.
        const std::string tones = "0.5*sin(440*2*PI*t)*sin(3*PI*t)|0.4*sin(660*2*PI*t)";
        ASSERT_TRUE(runFfmpeg("-f lavfi -i 'aevalsrc=" + tones + ":s=" + std::to_string(c.rate) + ":d=3' -ac " +
                              std::to_string(c.channels) + " " + c.encoder + " " + path))
            << c.encoder;
        // Begun after ffmpeg has run, so only what the decoding and seeking write is caught.
        sonavik::test::StderrCapture stderrOutput;
        checkSeeks(path, c.seek);
        EXPECT_EQ(stderrOutput.text(), "");
    }
}

} // namespace
