// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/WaveDecoder.h"

#include "audio/Encodings.h"
#include "audio/FfmpegDecoder.h"
#include "audio/MpegDecoder.h"
#include "audio/PcmDecoder.h"
#include "audio/SndfileDecoder.h"
#include "audio/VoiceBytes.h"
#include "audio/WaveHeader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sonavik {

namespace {

// Chooses a decoder for a voice from its parsed header and keeps the frame count that the decoders
// share. openWaveDecoder() reads the header, refuses zero channels or a zero rate, lets
// openOwnLayout() claim or refuse special cases, then follows routeOf(). In the base class, read()
// and readInts() cap a request at the declared length, hand it to the virtual decode functions and
// add the answer to m_delivered, which rewind() and seek() move along with the decoder.
// framesOfPlainHeader() works out a length without opening anything.
constexpr std::size_t kSkipSamples = std::size_t{1} << 16;

DecoderRoute routeOf(const WaveHeader& header)
{
    // readWaveHeader() swaps in the tag a sub-format stands for, so this value is left only where
    // no tag was found and the GUID has to decide.
    if (header.format == kWaveFormatExtensible)
        return isFfmpegGuid(header.subFormat) ? DecoderRoute::Ffmpeg : DecoderRoute::None;
    const DecoderRoute route = findEncoding(header.format).route;
    // libsndfile knows no BW64, and XWMA has a demuxer of FFmpeg's own.
    const bool ffmpegForm = header.form == WaveForm::Bw64 || header.form == WaveForm::Xwma;
    // Only the libsndfile route is diverted; an encoding routed to libmpg123 or to no decoder
    // keeps its route in these forms too.
    return ffmpegForm && route == DecoderRoute::Sndfile ? DecoderRoute::Ffmpeg : route;
}

// What libsndfile refuses by design rather than for damage, and FFmpeg
// decodes; FFmpeg reads a big-endian voice's samples as little-endian.
bool hasFfmpegBackup(const WaveHeader& header)
{
    // A 64-bit float voice qualifies by its width and a 16-bit extensible one by its flag; a plain
    // 16-bit voice keeps libsndfile's refusal.
    return header.form != WaveForm::Rifx && (header.extensible || header.bitsPerSample > 32);
}

bool playsBigEndian(std::uint16_t format)
{
    return format == kWaveFormatPcm || format == kWaveFormatIeeeFloat || format == kWaveFormatALaw ||
        format == kWaveFormatMuLaw;
}

// The layouts of game engines that no library reads, decoded here or refused by name.
std::optional<DecoderResult> openOwnLayout(std::shared_ptr<VoiceBytes>& bytes, const WaveHeader& header)
{
    // `bytes` is moved from only on paths that return a result, so after std::nullopt the caller
    // still holds the voice and can go on to routeOf().
    switch (header.layout) {
    case WaveLayout::WwisePcm:
        return openPcmDecoder(std::move(bytes), header);
    case WaveLayout::WwiseIma:
        return DecoderResult(PlayRefusal(RefusalReason::NotSupported, header.format, "Wwise IMA ADPCM"));
    case WaveLayout::Standard:
        break;
    }
    // libsndfile believes a data size of 0.
    if (header.dataSizeUnset && header.format == kWaveFormatPcm && !header.extensible)
        return openPcmDecoder(std::move(bytes), header);
    if (header.form == WaveForm::Rifx && !playsBigEndian(header.format))
        return DecoderResult(PlayRefusal(RefusalReason::BigEndian, header.format));
    // A tag that has a name but no route is refused as NotSupported; one without a name falls
    // through to NoDecoder in openWaveDecoder().
    if (findEncoding(header.format).name && routeOf(header) == DecoderRoute::None &&
        header.format != kWaveFormatExtensible)
        return DecoderResult(PlayRefusal(RefusalReason::NotSupported, header.format));
    return std::nullopt;
}

DecoderResult openSndfileOrBackup(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header)
{
    // Passed as a copy of the pointer, not moved, because the backup below needs the same bytes
    // after a refusal.
    DecoderResult decoder = openSndfileDecoder(voice, header);
    if (decoder || !hasFfmpegBackup(header))
        return decoder;
    return openFfmpegDecoder(std::move(voice), header);
}

} // namespace

std::size_t WaveDecoder::read(float* out, std::size_t count)
{
    return counted(decode(out, framesLeft(count)));
}

std::size_t WaveDecoder::readInts(std::int32_t* out, std::size_t count)
{
    return counted(decodeInts(out, framesLeft(count)));
}

std::size_t WaveDecoder::framesLeft(std::size_t count) const
{
    // With 1000 frames declared and 900 delivered, a request for 4096 becomes 100. The subtraction
    // relies on m_delivered never passing m_frames, so decode() must not return more than it was
    // asked for.
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, m_frames - m_delivered));
}

std::size_t WaveDecoder::counted(std::size_t got)
{
    m_delivered += got;
    return got;
}

// The fallback for decoders without integers of their own: it decodes to floats, then converts. It
// calls decode() directly, since readInts() does the capping and counting.
std::size_t WaveDecoder::decodeInts(std::int32_t* out, std::size_t count)
{
    m_floats.resize(count * static_cast<std::size_t>(m_channels));
    const std::size_t got = decode(m_floats.data(), count);
    const std::size_t samples = got * static_cast<std::size_t>(m_channels);
    for (std::size_t i = 0; i < samples; ++i) {
        // 0.5 becomes 1073741824, but 1.0 becomes 2147483648, one more than an int32 holds. The
        // clamp has to come before the cast, as converting an out-of-range double is undefined.
        const double scaled = std::nearbyint(static_cast<double>(m_floats[i]) * 2147483648.0);
        out[i] = static_cast<std::int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
    }
    return got;
}

bool WaveDecoder::rewind()
{
    m_delivered = 0;
    return seekToStart();
}

bool WaveDecoder::seek(std::uint64_t frame)
{
    if (frame == 0)
        return rewind();
    // Kept before m_delivered is overwritten, since seekToFrame() needs the position the decoder
    // is really at.
    const std::uint64_t from = m_delivered;
    // read() answers 0 from frames() on: the voice has ended.
    m_delivered = m_frames;
    // Both cases leave the voice ended; the return value tells them apart, true for a target past
    // the end and false for a failed seek.
    if (frame >= m_frames || !seekToFrame(frame, from))
        return frame >= m_frames;
    m_delivered = frame;
    return true;
}

bool WaveDecoder::seekToFrame(std::uint64_t frame, std::uint64_t from)
{
    // Going from frame 5000 to 2000 restarts and drops 2000 frames; going from 5000 to 7000 drops
    // 2000 without a restart.
    if (frame < from) {
        if (!seekToStart())
            return false;
        from = 0;
    }
    return skipFrames(frame - from);
}

bool WaveDecoder::skipFrames(std::uint64_t count)
{
    // A bounded buffer whatever the channel count.
    const std::size_t chunk = std::max<std::size_t>(1, kSkipSamples / static_cast<std::size_t>(m_channels));
    // In stereo this is 32768 frames, or 65536 floats.
    std::vector<float> dropped(chunk * static_cast<std::size_t>(m_channels));
    while (count > 0) {
        // decode() rather than read(): seek() has already set m_delivered to the end, so read()
        // would ask for no frames at all.
        const std::size_t got = decode(dropped.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, chunk)));
        // The data ended before the target was reached, so the seek fails instead of looping
        // forever.
        if (got == 0)
            return false;
        count -= got;
    }
    return true;
}

namespace {

// libsndfile's limit on channels.
constexpr std::uint16_t kMaxChannels = 1024;

// The sample widths that libsndfile opens as an encoding the player plays.
bool isCanonicalWidth(std::uint16_t format, std::uint16_t bits)
{
    switch (format) {
    case kWaveFormatPcm:
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kWaveFormatIeeeFloat:
        return bits == 32;
    case kWaveFormatALaw:
    case kWaveFormatMuLaw:
        return bits == 8;
    default:
        return false;
    }
}

} // namespace

std::optional<std::uint64_t> framesOfPlainHeader(const WaveHeader& header)
{
    // An extensible header's sub-format is more than its tag; libsndfile judges the rest.
    const bool canonical = !header.extensible && isCanonicalWidth(header.format, header.bitsPerSample) &&
        header.rate > 0 && header.channels > 0 && header.channels <= kMaxChannels &&
        header.blockAlign == header.channels * (header.bitsPerSample / 8);
    if (!canonical)
        return std::nullopt;
    // The checks above make blockAlign at least 1, so the division is defined. A partial last
    // frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
    return header.dataBytes / header.blockAlign;
}

DecoderResult openWaveDecoder(const std::string& path)
{
    BytesResult bytes = openFileBytes(path);
    if (!bytes)
        return bytes.error();
    return openWaveDecoder(std::move(*bytes));
}

DecoderResult openWaveDecoder(std::unique_ptr<VoiceBytes> voice)
{
    // Shared from here on, so that openSndfileOrBackup() can offer one voice to two decoders.
    std::shared_ptr<VoiceBytes> bytes = std::move(voice);
    // Checked before any decoder sees the voice: their words for these mislead,
    // and libsndfile would try anything that is no wave as a bare MPEG stream.
    const Result<WaveHeader, PlayRefusal> read = readWaveHeader(*bytes);
    if (!read)
        return read.error();
    const WaveHeader& header = *read;
    // skipFrames() divides by the channel count, so zero must not get as far as a decoder.
    if (header.channels == 0)
        return PlayRefusal(RefusalReason::NoChannels, header.format);
    if (header.rate == 0)
        return PlayRefusal(RefusalReason::RateZero, header.format);
    // Has to come before the routing: Wwise's layouts carry the PCM and MS ADPCM tags and would be
    // routed as those.
    if (std::optional<DecoderResult> own = openOwnLayout(bytes, header))
        return std::move(*own);
    switch (routeOf(header)) {
    case DecoderRoute::Sndfile:
        return openSndfileOrBackup(std::move(bytes), header);
    case DecoderRoute::Mpeg:
        return openMpegDecoder(std::move(bytes), header);
    case DecoderRoute::Ffmpeg:
        return openFfmpegDecoder(std::move(bytes), header);
    case DecoderRoute::None:
        break;
    }
    return PlayRefusal(RefusalReason::NoDecoder, header.format);
}

} // namespace sonavik
