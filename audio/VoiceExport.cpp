// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoiceExport.h"

#include "audio/VoiceBytes.h"
#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace sonavik {

namespace {

// Frames decoded and written at a time: a few hundred kilobytes however long the voice.
constexpr std::size_t kChunkFrames = 16384;
constexpr int kFlacMaxBits = 24;
// How far short of the length its header states a decode may end: encoders
// count the fact chunk's frames in whole packets, a few thousand frames at most.
constexpr std::uint64_t kPacketSlack = 8192;

// How a voice is written, known from its header.
struct ExportPlan {
    int sndfileFormat = 0;
    // Bits of the integer samples written; 0 for float.
    int bits = 0;
    // Whether the samples come as the voice stores them (PCM), rather than as floats.
    bool storedIntegers = false;
};

int pcmEncoding(int bits, ExportContainer container)
{
    switch (bits) {
    case 8:
        // WAVE's 8-bit PCM is unsigned, FLAC's signed.
        return container == ExportContainer::Wav ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8;
    case 16:
        return SF_FORMAT_PCM_16;
    case 24:
        return SF_FORMAT_PCM_24;
    default:
        return SF_FORMAT_PCM_32;
    }
}

// The integer width the voice's own samples keep, or 0 for float.
int ownBits(const WaveHeader& header, DecodedWidth decoded)
{
    const int bits = header.bitsPerSample;
    if (header.format == kWaveFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return bits;
    if (header.format == kWaveFormatPcm || header.format == kWaveFormatIeeeFloat)
        return 0;
    switch (decoded) {
    case DecodedWidth::Pcm16:
        return 16;
    case DecodedWidth::Pcm24:
        return 24;
    case DecodedWidth::Float32:
        break;
    }
    return 0;
}

ExportPlan planExport(const WaveHeader& header, const ExportFormat& format, int channels)
{
    ExportPlan plan;
    plan.bits = ownBits(header, format.decoded);
    plan.storedIntegers = plan.bits > 0 && header.format == kWaveFormatPcm;
    if (format.container == ExportContainer::Flac) {
        plan.bits = plan.bits == 0 ? kFlacMaxBits : std::min(plan.bits, kFlacMaxBits);
        plan.sndfileFormat = SF_FORMAT_FLAC | pcmEncoding(plan.bits, format.container);
        return plan;
    }
    // As WAVE asks: a plain header holds at most two channels and 16-bit integers.
    const bool extensible = channels > 2 || plan.bits > 16;
    const int encoding = plan.bits == 0 ? SF_FORMAT_FLOAT : pcmEncoding(plan.bits, format.container);
    plan.sndfileFormat = (extensible ? SF_FORMAT_WAVEX : SF_FORMAT_WAV) | encoding;
    return plan;
}

// The speaker of each bit of WAVE_FORMAT_EXTENSIBLE's channel mask.
constexpr std::array<int, 18> kMaskSpeakers = {
    SF_CHANNEL_MAP_LEFT,
    SF_CHANNEL_MAP_RIGHT,
    SF_CHANNEL_MAP_CENTER,
    SF_CHANNEL_MAP_LFE,
    SF_CHANNEL_MAP_REAR_LEFT,
    SF_CHANNEL_MAP_REAR_RIGHT,
    SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER,
    SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER,
    SF_CHANNEL_MAP_REAR_CENTER,
    SF_CHANNEL_MAP_SIDE_LEFT,
    SF_CHANNEL_MAP_SIDE_RIGHT,
    SF_CHANNEL_MAP_TOP_CENTER,
    SF_CHANNEL_MAP_TOP_FRONT_LEFT,
    SF_CHANNEL_MAP_TOP_FRONT_CENTER,
    SF_CHANNEL_MAP_TOP_FRONT_RIGHT,
    SF_CHANNEL_MAP_TOP_REAR_LEFT,
    SF_CHANNEL_MAP_TOP_REAR_CENTER,
    SF_CHANNEL_MAP_TOP_REAR_RIGHT,
};

// The speakers of the voice's channel mask, when it names one for each channel.
std::vector<int> speakersOf(std::uint32_t mask, int channels)
{
    if (std::popcount(mask) != channels || mask >> kMaskSpeakers.size() != 0)
        return {};
    std::vector<int> speakers;
    for (std::size_t bit = 0; bit < kMaskSpeakers.size(); ++bit) {
        if (mask & (std::uint32_t{1} << bit))
            speakers.push_back(kMaskSpeakers[bit]);
    }
    return speakers;
}

// The most bytes kept back to be written in one go.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;

// libsndfile's view of the file it writes: positions and a length of its own.
// Its small writes that follow each other are joined into one.
struct TargetFile {
    const ExportWriter& write;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::optional<FileError> error;
    std::vector<std::byte> held;
    std::uint64_t heldAt = 0;

    void flush()
    {
        if (!held.empty() && !error) {
            if (FileResult<void> written = write(heldAt, held.data(), held.size()); !written)
                error = written.error();
        }
        held.clear();
    }

    void take(const std::byte* bytes, std::size_t count)
    {
        if (heldAt + held.size() != offset || held.size() + count > kWriteBuffer) {
            flush();
            heldAt = offset;
        }
        held.insert(held.end(), bytes, bytes + count);
    }
};

sf_count_t targetLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<TargetFile*>(user)->length);
}

sf_count_t targetSeek(sf_count_t offset, int whence, void* user)
{
    auto& file = *static_cast<TargetFile*>(user);
    const auto base = static_cast<sf_count_t>(whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.offset : file.length);
    if (base + offset < 0)
        return -1;
    file.offset = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

sf_count_t targetRead(void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t targetWrite(const void* bytes, sf_count_t count, void* user)
{
    auto& file = *static_cast<TargetFile*>(user);
    if (file.error)
        return 0;
    const auto size = static_cast<std::size_t>(count);
    file.take(static_cast<const std::byte*>(bytes), size);
    if (file.error)
        return 0;
    file.offset += size;
    file.length = std::max(file.length, file.offset);
    return count;
}

sf_count_t targetTell(void* user)
{
    return static_cast<sf_count_t>(static_cast<TargetFile*>(user)->offset);
}

SF_VIRTUAL_IO kTargetIo = {targetLength, targetSeek, targetRead, targetWrite, targetTell};

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Floats rounded to the nearest integer of `bits` (ties to even), left-justified
// in 32 bits as libsndfile takes them.
void roundTo(const float* samples, std::size_t count, int bits, std::int32_t* out)
{
    const double top = std::ldexp(1.0, bits - 1);
    const std::int32_t justify = std::int32_t{1} << (32 - bits);
    // Adding and taking away 1.5 * 2^52 rounds a double of less than 2^51 as
    // the current rounding mode does, without a call per sample.
    constexpr double kRounder = 6755399441055744.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double scaled = std::clamp(static_cast<double>(samples[i]) * top, -top, top - 1);
        const double rounded = (scaled + kRounder) - kRounder;
        out[i] = static_cast<std::int32_t>(rounded) * justify;
    }
}

// A stored 32-bit sample rounded to `bits`, left-justified.
std::int32_t narrowedTo(std::int32_t sample, int bits)
{
    const int drop = 32 - bits;
    const std::int64_t rounded = (std::int64_t{sample} + (std::int64_t{1} << (drop - 1))) >> drop;
    const std::int64_t top = (std::int64_t{1} << (bits - 1)) - 1;
    return static_cast<std::int32_t>(std::min(rounded, top) << drop);
}

// Copies the decoder's frames into the open file a chunk at a time.
class ChunkCopy {
public:
    ChunkCopy(WaveDecoder& decoder, SNDFILE* file, const ExportPlan& plan)
        : m_decoder(decoder), m_file(file), m_plan(plan),
          m_samples(kChunkFrames * static_cast<std::size_t>(decoder.channels()))
    {
    }

    // The frames of the next chunk, or 0 at the end; nothing when libsndfile took fewer.
    std::optional<std::size_t> next()
    {
        const std::size_t got = m_plan.storedIntegers ? readStored() : readDecoded();
        if (got == 0)
            return got;
        const auto frames = static_cast<sf_count_t>(got);
        const sf_count_t written = m_plan.bits == 0 ? sf_writef_float(m_file, m_floats.data(), frames)
                                                    : sf_writef_int(m_file, m_samples.data(), frames);
        if (written != frames)
            return std::nullopt;
        return got;
    }

private:
    std::size_t readStored()
    {
        const std::size_t got = m_decoder.readInts(m_samples.data(), kChunkFrames);
        if (m_plan.bits < 32) {
            const std::size_t count = got * static_cast<std::size_t>(m_decoder.channels());
            // Only 32-bit PCM into FLAC loses bits; narrower samples pass as they are.
            for (std::size_t i = 0; i < count; ++i)
                m_samples[i] = narrowedTo(m_samples[i], m_plan.bits);
        }
        return got;
    }

    std::size_t readDecoded()
    {
        m_floats.resize(m_samples.size());
        const std::size_t got = m_decoder.read(m_floats.data(), kChunkFrames);
        if (m_plan.bits == 0)
            return got;
        roundTo(m_floats.data(), got * static_cast<std::size_t>(m_decoder.channels()), m_plan.bits, m_samples.data());
        return got;
    }

    WaveDecoder& m_decoder;
    SNDFILE* m_file;
    const ExportPlan& m_plan;
    std::vector<std::int32_t> m_samples;
    std::vector<float> m_floats;
};

// Whether the header states the voice's length, so that a decoder stopping short of it failed.
bool statesLength(const WaveHeader& header)
{
    return framesOfPlainHeader(header) || (header.factFrames && *header.factFrames > 0) ||
        (header.xmaFrames && *header.xmaFrames > 0);
}

ExportFailure failure(PlayRefusal refusal)
{
    return ExportFailure{std::move(refusal), std::nullopt};
}

// libsndfile's own failure, told with its words: of `file`, or of opening one when null.
ExportFailure encoderFailure(SNDFILE* file)
{
    return failure(PlayRefusal(RefusalReason::CannotEncode, 0, sf_strerror(file)));
}

ExportFailure writeFailure(const TargetFile& target, SNDFILE* file)
{
    return target.error ? ExportFailure{std::nullopt, target.error} : encoderFailure(file);
}

ExportFailure stoppedShort(const WaveHeader& header, std::uint64_t decoded, std::uint64_t stated)
{
    PlayRefusal refusal(RefusalReason::DecodeStoppedShort, header.format);
    refusal.decodedFrames = decoded;
    refusal.statedFrames = stated;
    return failure(std::move(refusal));
}

SndfilePtr openTarget(TargetFile& target, const ExportPlan& plan, const WaveDecoder& decoder, const WaveHeader& header)
{
    SF_INFO info{};
    info.samplerate = decoder.rate();
    info.channels = decoder.channels();
    info.format = plan.sndfileFormat;
    target.held.reserve(kWriteBuffer);
    SndfilePtr file(sf_open_virtual(&kTargetIo, SFM_WRITE, &info, &target));
    if (!file)
        return file;
    // An editor takes a float WAVE the same without it.
    sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    std::vector<int> speakers = speakersOf(header.channelMask, decoder.channels());
    if (!speakers.empty())
        sf_command(file.get(), SFC_SET_CHANNEL_MAP_INFO, speakers.data(),
                   static_cast<int>(speakers.size() * sizeof(int)));
    return file;
}

} // namespace

const char* exportExtension(ExportContainer container)
{
    return container == ExportContainer::Flac ? ".flac" : ".wav";
}

Result<std::uint64_t, ExportFailure> exportVoice(std::unique_ptr<VoiceBytes> voice, const ExportFormat& format,
                                                 const ExportWriter& write, const ExportProgress& progress)
{
    const Result<WaveHeader, PlayRefusal> header = readWaveHeader(*voice);
    if (!header)
        return failure(header.error());
    DecoderResult decoder = openWaveDecoder(borrowBytes(*voice));
    if (!decoder)
        return failure(decoder.error());
    WaveDecoder& source = **decoder;
    const ExportPlan plan = planExport(*header, format, source.channels());
    TargetFile target{write, 0, 0, std::nullopt, {}, 0};
    SndfilePtr file = openTarget(target, plan, source, *header);
    if (!file)
        return writeFailure(target, nullptr);
    ChunkCopy copy(source, file.get(), plan);
    std::uint64_t frames = 0;
    for (;;) {
        const std::optional<std::size_t> got = copy.next();
        if (!got)
            return writeFailure(target, file.get());
        if (*got == 0)
            break;
        frames += *got;
        if (progress && !progress(frames))
            return ExportFailure{std::nullopt, FileError(FileErrorKind::Cancelled, {})};
    }
    if (const std::optional<FileError> cut = voice->failure())
        return failure(PlayRefusal(RefusalReason::CannotRead, *cut));
    if (frames + kPacketSlack < source.frames() && statesLength(*header))
        return stoppedShort(*header, frames, source.frames());
    const int closed = sf_close(file.release());
    target.flush();
    if (closed != 0 || target.error)
        return writeFailure(target, nullptr);
    return frames;
}

} // namespace sonavik
