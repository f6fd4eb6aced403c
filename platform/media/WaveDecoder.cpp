// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/WaveDecoder.h"

#include "platform/media/EMCIDeviceError.h"
#include "platform/media/MpegDecoder.h"
#include "platform/media/SndfileDecoder.h"
#include "platform/media/VoiceBytes.h"
#include "platform/media/WaveHeader.h"

#include <algorithm>

namespace sonavik {

std::size_t WaveDecoder::read(float* out, std::size_t count)
{
    const std::uint64_t left = m_frames - m_delivered;
    const std::size_t got = decode(out, static_cast<std::size_t>(std::min<std::uint64_t>(count, left)));
    m_delivered += got;
    return got;
}

bool WaveDecoder::rewind()
{
    m_delivered = 0;
    return seekToStart();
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
    return header.dataBytes / header.blockAlign;
}

std::unique_ptr<WaveDecoder> openWaveDecoder(const std::string& path)
{
    return openWaveDecoder(openFileBytes(path));
}

std::unique_ptr<WaveDecoder> openWaveDecoder(std::unique_ptr<VoiceBytes> bytes)
{
    // Checked before any decoder sees the file: their words for these mislead,
    // and libsndfile would try anything that is no wave as a bare MPEG stream.
    const WaveHeader header = readWaveHeader(*bytes);
    if (header.channels == 0)
        throw EMCIDeviceError("The voice's wave format has no channels");
    if (header.rate == 0)
        throw EMCIDeviceError("The voice's sample rate is 0");
    if (header.format == kWaveFormatMpegLayer3)
        return openMpegDecoder(std::move(bytes), header);
    return openSndfileDecoder(std::move(bytes), header);
}

} // namespace sonavik
