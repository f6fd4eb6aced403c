// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoiceDetails.h"

#include "audio/Encodings.h"
#include "audio/VoiceBytes.h"
#include "audio/WaveDecoder.h"
#include "audio/WaveHeader.h"

namespace sonavik {

namespace {

// In these encodings each frame takes blockAlign bytes, so headerFrames() may divide the data size
// by it.
bool hasFixedFrames(std::uint16_t format)
{
    return format == kWaveFormatPcm || format == kWaveFormatIeeeFloat || format == kWaveFormatALaw ||
        format == kWaveFormatMuLaw;
}

// The length a voice the player refuses declares of itself, when it declares one.
std::optional<std::uint64_t> headerFrames(const WaveHeader& header)
{
    // A count of 0 is treated as not given, and the data size is tried instead.
    if (header.factFrames && *header.factFrames > 0)
        return *header.factFrames;
    // The check on blockAlign prevents a division by zero. A partial frame at the end is dropped:
    // 1003 bytes in blocks of 4 give 250 frames.
    if (hasFixedFrames(header.format) && header.blockAlign > 0)
        return header.dataBytes / header.blockAlign;
    return std::nullopt;
}

VoiceDetails fromHeader(const WaveHeader& header)
{
    VoiceDetails details;
    details.formatTag = header.format;
    // Stays null for other formats and for a sub-format guidName() has no name for; the codec is
    // then named by the tag.
    const char* subFormat = header.format == kWaveFormatExtensible ? guidName(header.subFormat) : nullptr;
    details.codec = subFormat ? subFormat : formatName(header.format);
    details.sampleRate = header.rate;
    details.channels = header.channels;
    if (header.bitsPerSample > 0)
        details.bitsPerSample = header.bitsPerSample;
    // Provisional: readVoiceDetails() replaces it with the player's count when there is one.
    details.frames = headerFrames(header);
    return details;
}

void noteRefusal(VoiceDetails& details, const PlayRefusal& refusal)
{
    details.error = englishText(refusal);
    details.refusal = refusal;
}

// Opening a decoder costs a hundred times the header's read; most voices need none.
Result<std::uint64_t, PlayRefusal> playerFrames(VoiceBytes& bytes, const WaveHeader& header)
{
    if (const std::optional<std::uint64_t> plainFrames = framesOfPlainHeader(header))
        return *plainFrames;
    // Borrowed, because the caller keeps `bytes`; the decoder is gone when this function returns.
    const DecoderResult decoder = openWaveDecoder(borrowBytes(bytes));
    if (!decoder)
        return decoder.error();
    return (*decoder)->frames();
}

} // namespace

VoiceDetails readVoiceDetails(VoiceBytes& bytes)
{
    VoiceDetails details;
    const Result<WaveHeader, PlayRefusal> header = readWaveHeader(bytes);
    if (header) {
        // Filled in before the player is asked, so a voice it refuses still shows what its header
        // says.
        details = fromHeader(*header);
        const Result<std::uint64_t, PlayRefusal> frames = playerFrames(bytes, *header);
        if (frames)
            details.frames = *frames;
        else
            noteRefusal(details, frames.error());
        details.playable = frames.ok();
    } else {
        noteRefusal(details, header.error());
    }
    // Comes last because it needs the final frame count. A missing rate and a rate of 0 both leave
    // `seconds` empty; 88200 frames at 44100 give 2.0, for a refused voice too.
    if (details.frames && details.sampleRate.value_or(0) > 0)
        details.seconds = static_cast<double>(*details.frames) / *details.sampleRate;
    return details;
}

} // namespace sonavik
