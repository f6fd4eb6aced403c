// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoiceDetails.h"

#include "audio/EMCIDeviceError.h"
#include "audio/VoiceBytes.h"
#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

namespace sonavik {

namespace {

bool hasFixedFrames(std::uint16_t format)
{
    return format == kWaveFormatPcm || format == kWaveFormatIeeeFloat || format == kWaveFormatALaw ||
        format == kWaveFormatMuLaw;
}

// The length a voice the player refuses declares of itself, when it declares one.
std::optional<std::uint64_t> headerFrames(const WaveHeader& header)
{
    if (header.factFrames && *header.factFrames > 0)
        return *header.factFrames;
    if (hasFixedFrames(header.format) && header.blockAlign > 0)
        return header.dataBytes / header.blockAlign;
    return std::nullopt;
}

VoiceDetails fromHeader(const WaveHeader& header)
{
    VoiceDetails details;
    details.formatTag = header.format;
    details.codec = formatName(header.format);
    details.sampleRate = header.rate;
    details.channels = header.channels;
    if (header.bitsPerSample > 0)
        details.bitsPerSample = header.bitsPerSample;
    details.frames = headerFrames(header);
    return details;
}

} // namespace

VoiceDetails readVoiceDetails(VoiceBytes& bytes)
{
    VoiceDetails details;
    try {
        const WaveHeader header = readWaveHeader(bytes);
        details = fromHeader(header);
        // Opening a decoder costs a hundred times the header's read; most voices need none.
        const std::optional<std::uint64_t> plainFrames = framesOfPlainHeader(header);
        details.frames = plainFrames ? *plainFrames : openWaveDecoder(borrowBytes(bytes))->frames();
        details.playable = true;
    } catch (const EMCIDeviceError& error) {
        details.error = error.what();
        details.refusal = error.refusal();
    }
    if (details.frames && details.sampleRate.value_or(0) > 0)
        details.seconds = static_cast<double>(*details.frames) / *details.sampleRate;
    return details;
}

} // namespace sonavik
