// SPDX-License-Identifier: GPL-3.0-or-later
// A voice decoded to WAV and FLAC, read back through libsndfile.
#include "audio/VoiceExport.h"
#include "audio/VoiceBytes.h"
#include "audio/WaveDecoder.h"
#include "tests/support/TempDir.h"
#include "tools/samplegen/VoiceSound.h"
#include "tools/samplegen/WaveEncoder.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace sonavik {
namespace {

using samplegen::Codec;

// What the exported file is made of, told by the voice's own samples or its decode.
enum class Expect {
    StoredSamples, // the voice's PCM as libsndfile reads it, bit for bit
    Decoded, // the player's floats rounded to the file's width
};

// One voice to export and what must come out. With ffmpegEncoder set, makeVoice() leaves codec
// unused and lets ffmpeg make the file.
struct ExportCase {
    const char* name;
    Codec codec;
    const char* ffmpegEncoder; // ffmpeg's options when ffmpeg makes the voice
    int rate;
    int channels;
    Expect expect;
    // The libsndfile subtype due in a WAV file when 16 bits are asked for; the FLAC subtype is
    // worked out from it. It is 0 in cases built outside the table, where it is not looked at.
    int wavSubtype;
};

// Integer PCM up to 32 bits keeps its own width. Float and the 64-bit encodings come out as 32-bit
// float, and the compressed ones, A-law and mu-law included, as 16-bit PCM.
const ExportCase kCases[] = {
    {"PcmU8", Codec::PcmU8, nullptr, 8000, 1, Expect::StoredSamples, SF_FORMAT_PCM_U8},
    {"Pcm16", Codec::Pcm16, nullptr, 22050, 2, Expect::StoredSamples, SF_FORMAT_PCM_16},
    {"Pcm24", Codec::Pcm24, nullptr, 44100, 1, Expect::StoredSamples, SF_FORMAT_PCM_24},
    {"Pcm32", Codec::Pcm32, nullptr, 48000, 1, Expect::StoredSamples, SF_FORMAT_PCM_32},
    {"Float", Codec::Float, nullptr, 32000, 2, Expect::Decoded, SF_FORMAT_FLOAT},
    {"ALaw", Codec::ALaw, nullptr, 8000, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"MuLaw", Codec::MuLaw, nullptr, 8000, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"ImaAdpcm", Codec::ImaAdpcm, nullptr, 22050, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"MsAdpcm", Codec::MsAdpcm, nullptr, 11025, 2, Expect::Decoded, SF_FORMAT_PCM_16},
    {"Gsm610", Codec::Gsm610, nullptr, 8000, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"Mp3", Codec::Mp3, nullptr, 22050, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"G721", Codec::G721Adpcm, nullptr, 8000, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"Mp2", Codec::Pcm16, "-c:a mp2", 44100, 2, Expect::Decoded, SF_FORMAT_PCM_16},
    {"Wma2", Codec::Pcm16, "-c:a wmav2", 22050, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"Ac3", Codec::Pcm16, "-c:a ac3", 48000, 2, Expect::Decoded, SF_FORMAT_PCM_16},
    {"G726", Codec::Pcm16, "-c:a g726 -b:a 32k", 8000, 1, Expect::Decoded, SF_FORMAT_PCM_16},
    {"Float64", Codec::Pcm16, "-c:a pcm_f64le", 44100, 2, Expect::Decoded, SF_FORMAT_FLOAT},
    {"Pcm64", Codec::Pcm16, "-c:a pcm_s64le", 44100, 2, Expect::Decoded, SF_FORMAT_FLOAT},
};

bool hasFfmpeg()
{
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

// The bytes of an export, kept in memory as the writes place them.
struct MemoryFile {
    std::string bytes;
    // The function returned holds a pointer to this object, so the object must stay in place and
    // alive until the export is done.
    ExportWriter writer()
    {
        return [this](std::uint64_t offset, const std::byte* data, std::size_t count) -> FileResult<void> {
            // The file only ever grows, so a write that goes back to an earlier offset replaces
            // bytes without cutting what follows: 4 bytes written at offset 4 of a 100-byte file
            // leave it at 100.
            bytes.resize(std::max<std::size_t>(bytes.size(), offset + count));
            std::memcpy(bytes.data() + offset, data, count);
            return {};
        };
    }
};

// The same samples twice, interleaved: as integers for bit-exact checks and as floats for exports
// that stay float.
struct SoundFile {
    // Zeroed because libsndfile wants the format field to be 0 before it opens a file for reading.
    SF_INFO info{};
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
};

SoundFile readBack(const std::string& path)
{
    SoundFile file;
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &file.info);
    EXPECT_NE(sound, nullptr) << sf_strerror(nullptr);
    // The expectation above does not stop the function; the empty result then fails the caller's
    // comparison of sizes.
    if (!sound)
        return file;
    const auto samples = static_cast<std::size_t>(file.info.frames * file.info.channels);
    file.ints.resize(samples);
    file.floats.resize(samples);
    // libsndfile scales integers to the full 32 bits, so a 16-bit sample arrives in the upper
    // half; rounded() shifts its results to match.
    sf_readf_int(sound, file.ints.data(), file.info.frames);
    // The first read left the position at the end.
    sf_seek(sound, 0, SEEK_SET);
    sf_readf_float(sound, file.floats.data(), file.info.frames);
    sf_close(sound);
    return file;
}

// The player's decode, as the device gets it.
std::vector<float> playerDecode(const std::string& path)
{
    // Goes through openWaveDecoder() and not libsndfile, since the export is to hold what the
    // player would play.
    DecoderResult decoder = openWaveDecoder(path);
    EXPECT_TRUE(decoder);
    std::vector<float> samples;
    if (!decoder)
        return samples;
    // Room for 4096 frames of all channels; read() counts frames, so what it returns is multiplied
    // by the channels before copying.
    std::vector<float> chunk(4096 * static_cast<std::size_t>((*decoder)->channels()));
    while (const std::size_t got = (*decoder)->read(chunk.data(), 4096))
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(got * (*decoder)->channels()));
    return samples;
}

// Gives the integer a float sample becomes at the given width, moved to the top of 32 bits. At 16
// bits 0.5 becomes 16384, then 16384 * 65536 = 0x40000000.
std::int32_t rounded(float sample, int bits)
{
    const double top = std::ldexp(1.0, bits - 1);
    // Full scale is not symmetric: -1.0 fits as -32768 at 16 bits, but 1.0 would be 32768 and is
    // held at 32767. The clamp comes before the cast because a value out of range has no defined
    // conversion.
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(double{sample} * top), -top, top - 1)) << (32 - bits);
}

class VoiceExportTest : public testing::Test {
protected:
    // Writes the case's voice into the test's folder and returns its path, or an empty string when
    // ffmpeg fails, for instance because it lacks the encoder.
    std::string makeVoice(const ExportCase& c)
    {
        const std::string path = folder.path(std::string(c.name) + ".voice.wav");
        if (c.ffmpegEncoder) {
            // The channel count is set by the number of expressions, one for each channel. Every
            // case that is not mono gets two, so further channels have to come from the encoder's
            // own options.
            const std::string tones =
                c.channels == 1 ? "0.5*sin(440*2*PI*t)" : "0.5*sin(440*2*PI*t)|0.4*sin(660*2*PI*t)";
            const std::string command =
                "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i 'aevalsrc=" + tones +
                ":s=" + std::to_string(c.rate) + ":d=1' " + c.ffmpegEncoder + " " + path + " 2>/dev/null";
            return std::system(command.c_str()) == 0 ? path : std::string();
        }
        const samplegen::VoiceShape shape{0.7, 150, 190, 600, 1500};
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            << samplegen::encodeWave(c.codec, c.rate, c.channels, samplegen::voiceSound(shape, c.rate, c.channels));
        return path;
    }

    static std::string whyNot(const ExportFailure& failure)
    {
        // A failure without a file error is taken to carry a refusal, which is dereferenced
        // unchecked.
        return failure.file ? failure.file->describe() : englishText(*failure.refusal);
    }

    // Exports the voice and returns the file's path.
    std::string exported(const std::string& voice, const ExportFormat& format, const std::string& name)
    {
        BytesResult bytes = openFileBytes(voice);
        EXPECT_TRUE(bytes);
        MemoryFile memory;
        // The voice's bytes are handed over to the export, so another export of the same voice has
        // to open the file again.
        const Result<std::uint64_t, ExportFailure> done = exportVoice(std::move(*bytes), format, memory.writer());
        EXPECT_TRUE(done) << (done ? "" : whyNot(done.error()));
        // The result reaches the disk in one piece after the export has returned, because
        // libsndfile opens it by path.
        return folder.write(name, memory.bytes);
    }

    test::TempDir folder;
};

TEST_F(VoiceExportTest, EveryEncodingReadsBackAsItsSamplesOrThePlayersDecodeRounded)
{
    const bool ffmpeg = hasFfmpeg();
    for (const ExportCase& c : kCases) {
        // Without ffmpeg the test still covers the cases made by the project's own encoder, so it
        // is not skipped as a whole.
        if (c.ffmpegEncoder && !ffmpeg)
            continue;
        SCOPED_TRACE(c.name);
        const std::string voice = makeVoice(c);
        ASSERT_FALSE(voice.empty());
        const std::vector<float> decoded = playerDecode(voice);
        for (const ExportContainer container : {ExportContainer::Wav, ExportContainer::Flac}) {
            const bool flac = container == ExportContainer::Flac;
            SCOPED_TRACE(flac ? "FLAC" : "WAV");
            const std::string out =
                exported(voice, {container, DecodedWidth::Pcm16}, std::string(c.name) + exportExtension(container));
            const SoundFile back = readBack(out);
            const int subtype = back.info.format & SF_FORMAT_SUBMASK;
            // Fatal, because the loops below index both vectors by the same count.
            ASSERT_EQ(back.floats.size(), decoded.size()) << "the same frames as the player plays";
            const bool floatOut = c.wavSubtype == SF_FORMAT_FLOAT;
            // FLAC holds no floats and here at most 24 bits, so float and 32-bit voices are
            // narrowed to 24. Its 8-bit samples are signed where those of WAV are unsigned, hence
            // the other subtype for the same sound.
            if (!flac)
                EXPECT_EQ(subtype, c.wavSubtype);
            else
                EXPECT_EQ(subtype,
                          floatOut || c.wavSubtype == SF_FORMAT_PCM_32 ? SF_FORMAT_PCM_24
                              : c.wavSubtype == SF_FORMAT_PCM_U8       ? SF_FORMAT_PCM_S8
                                                                       : c.wavSubtype);
            if (c.expect == Expect::StoredSamples) {
                // The stored samples are read from the voice by libsndfile, so the player's
                // decoder has no part in what is expected.
                const SoundFile source = readBack(voice);
                for (std::size_t i = 0; i < source.ints.size(); ++i) {
                    const bool narrowed = flac && c.wavSubtype == SF_FORMAT_PCM_32;
                    const std::int32_t want =
                        narrowed ? rounded(static_cast<float>(source.ints[i] / 2147483648.0), 24) : source.ints[i];
                    // One step at 24 bits is 256 on the 32-bit scale. The narrowed samples may be
                    // off by that much, as they are rounded on the way to float and again to 24
                    // bits; the others must match bit for bit.
                    ASSERT_NEAR(back.ints[i], want, narrowed ? 256 : 0) << "sample " << i;
                }
            } else if (floatOut && !flac) {
                // A float file needs no rounding, so the decode must come back unchanged.
                EXPECT_EQ(back.floats, decoded);
            } else {
                // A float voice reaches this branch only for FLAC, where it was narrowed to 24
                // bits.
                const int bits = floatOut ? 24 : 16;
                for (std::size_t i = 0; i < decoded.size(); ++i)
                    ASSERT_EQ(back.ints[i], rounded(decoded[i], bits)) << "sample " << i;
            }
        }
    }
}

TEST_F(VoiceExportTest, TheChosenWidthAndTheChannelMaskAreKept)
{
    if (!hasFfmpeg())
        GTEST_SKIP() << "the ffmpeg program is not installed";
    // makeVoice() supplies two tones for it, and the channel layout option makes ffmpeg spread
    // them over six channels.
    const ExportCase surround{"Surround", Codec::Pcm16, "-c:a ac3 -channel_layout 5.1", 48000, 6, Expect::Decoded, 0};
    const std::string tones = "0.5*sin(440*2*PI*t)|0.4*sin(660*2*PI*t)|0.3*sin(220*2*PI*t)|0.1*sin(50*2*PI*t)|0.2*sin("
                              "330*2*PI*t)|0.2*sin(550*2*PI*t)";
    const std::string voice = folder.path("side.wav");
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i 'aevalsrc=" + tones +
                           ":s=48000:d=0.5:c=5.1(side)' -c:a pcm_s16le " + voice + " 2>/dev/null")
                              .c_str()),
              0);
    const SoundFile back = readBack(exported(voice, {ExportContainer::Wav, DecodedWidth::Pcm16}, "side.out.wav"));
    // With more than two channels the file takes the extensible header, the one that has a place
    // for the channel mask.
    EXPECT_EQ(back.info.format, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16);
    const std::string bytes = test::readWholeFile(folder.path("side.out.wav"));
    std::uint32_t mask = 0;
    // The mask is 20 bytes into the fmt body, after the 16 common bytes, the extension's size (2)
    // and the valid bits (2); the 8 skip the chunk's id and size.
    std::memcpy(&mask, bytes.data() + bytes.find("fmt ") + 8 + 20, 4);
    // 0x00F is front left, front right, centre and low frequency, and 0x600 the two side speakers.
    // The layout with back speakers would be 0x03F, so a mask guessed from six channels alone
    // would show.
    EXPECT_EQ(mask, 0x60Fu) << "5.1 with side speakers";

    const std::string ac3 = makeVoice(surround);
    // A compressed voice has no width of its own, so here the width asked for decides the format.
    // Both rounds use one file name, as readBack() has loaded and closed the file before the next
    // round.
    for (const auto& [width, format] : {std::pair{DecodedWidth::Pcm24, SF_FORMAT_WAVEX | SF_FORMAT_PCM_24},
                                        std::pair{DecodedWidth::Float32, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT}}) {
        const SoundFile wide = readBack(exported(ac3, {ExportContainer::Wav, width}, "wide.wav"));
        EXPECT_EQ(wide.info.format, format);
        EXPECT_EQ(wide.floats.size(), playerDecode(ac3).size());
    }
}

TEST_F(VoiceExportTest, AVoiceThatCannotBeDecodedOrWrittenSaysWhy)
{
    const ExportCase pcm{"Pcm16", Codec::Pcm16, nullptr, 8000, 1, Expect::StoredSamples, 0};
    const std::string voice = makeVoice(pcm);
    BytesResult bytes = openFileBytes(voice);
    // Stands for a full disk: it refuses the very first write, and the system's code must reach
    // the caller unchanged.
    const ExportWriter full = [](std::uint64_t, const std::byte*, std::size_t) -> FileResult<void> {
        return FileError::fromSystem(ENOSPC, "out.wav");
    };
    const Result<std::uint64_t, ExportFailure> unwritten = exportVoice(std::move(*bytes), {}, full);
    ASSERT_FALSE(unwritten);
    ASSERT_TRUE(unwritten.error().file);
    EXPECT_EQ(unwritten.error().file->systemCode(), ENOSPC);

    std::string unknown = test::readWholeFile(voice);
    // Bytes 20 and 21 are the format tag, low byte first, so these make it 0x1234, which no
    // decoder takes.
    unknown[20] = '\x34';
    unknown[21] = '\x12';
    BytesResult refused = openFileBytes(folder.write("unknown.wav", unknown));
    MemoryFile memory;
    const Result<std::uint64_t, ExportFailure> undecoded = exportVoice(std::move(*refused), {}, memory.writer());
    ASSERT_FALSE(undecoded);
    // A voice that cannot be decoded is a refusal and not a file error, which lets the caller tell
    // a bad voice from a bad disk.
    EXPECT_FALSE(undecoded.error().file);
    ASSERT_TRUE(undecoded.error().refusal);
    EXPECT_NE(englishText(*undecoded.error().refusal).find("0x1234"), std::string::npos)
        << englishText(*undecoded.error().refusal);

    // Opened anew, since the first export took the earlier bytes.
    BytesResult cancelled = openFileBytes(voice);
    const Result<std::uint64_t, ExportFailure> stopped =
        exportVoice(std::move(*cancelled), {}, memory.writer(), [](std::uint64_t) { return false; });
    ASSERT_FALSE(stopped);
    ASSERT_TRUE(stopped.error().file);
    EXPECT_EQ(stopped.error().file->kind(), FileErrorKind::Cancelled);
}

} // namespace
} // namespace sonavik
