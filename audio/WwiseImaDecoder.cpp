// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/WwiseImaDecoder.h"

#include "audio/VoiceBytes.h"

#include <algorithm>
#include <vector>

namespace sonavik {

namespace {

// Decodes Wwise's IMA ADPCM to interleaved floats, one block at a time. openWwiseImaDecoder checks
// the block layout, works out the length and hands the voice to the decoder class. There decode
// copies from the block it holds and, once that is used up, has decodeBlock read the next and
// expand it channel by channel through decodePart. The next block's number and the held and taken
// counts carry the position between calls, and seeking works by changing them. A part's header
// sets the channel's state afresh, so decoding can begin at any block.
constexpr std::size_t kPartHeaderBytes = 4;
constexpr int kMostStepIndex = 88;

constexpr int kSteps[kMostStepIndex + 1] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Magnitudes 0 to 3 move one place down the step table, 4 to 7 move two to eight places up, so the
// step widens faster than it narrows.
constexpr int kIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One channel's state through a part.
struct ImaChannel {
    int sample;
    int stepIndex;

    // Wwise's expansion: the step times the nibble's magnitude and a half, in eighths.
    int expand(int nibble)
    {
        const int step = kSteps[stepIndex];
        // Uses the step left by the nibbles before; this nibble moves the index only afterwards.
        // At step 7, nibble 3 gives (2 * 3 + 1) * 7 = 49, and 49 >> 3 = 6.
        const int delta = ((2 * (nibble & 7) + 1) * step) >> 3;
        sample = std::clamp(nibble & 8 ? sample - delta : sample + delta, -32768, 32767);
        // The clamp keeps the next call's lookup inside kSteps.
        stepIndex = std::clamp(stepIndex + kIndexSteps[nibble & 7], 0, kMostStepIndex);
        return sample;
    }
};

class WwiseImaDecoder final : public WaveDecoder {
public:
    WwiseImaDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header, std::uint64_t frames)
        : WaveDecoder(static_cast<int>(header.rate), header.channels, frames), m_voice(std::move(voice)),
          m_start(header.dataStart), m_blockBytes(header.blockAlign), m_partBytes(m_blockBytes / header.channels),
          m_framesPerBlock(wwiseImaFramesPerPart(m_partBytes)), m_bigEndian(header.form == WaveForm::Rifx),
          m_block(m_blockBytes), m_samples(m_framesPerBlock * header.channels)
    {
    }

private:
    std::size_t decode(float* out, std::size_t count) override
    {
        std::size_t done = 0;
        // A new block is decoded only when the held one is used up; if that fails, the loop ends
        // and the count returned falls short.
        while (done < count && (m_taken < m_held || decodeBlock())) {
            const std::size_t frames = std::min(count - done, m_held - m_taken);
            const auto channelCount = static_cast<std::size_t>(channels());
            std::copy_n(&m_samples[m_taken * channelCount], frames * channelCount, out + done * channelCount);
            m_taken += frames;
            done += frames;
        }
        return done;
    }

    bool decodeBlock()
    {
        const std::size_t got = m_voice->readAt(m_start + m_nextBlock * m_blockBytes, m_block.data(), m_blockBytes);
        // A block cut short is not decoded at all, and m_nextBlock stays where it is.
        if (got < m_blockBytes)
            return false;
        const auto channelCount = static_cast<std::size_t>(channels());
        for (std::size_t channel = 0; channel < channelCount; ++channel)
            decodePart(&m_block[channel * m_partBytes], channel, channelCount);
        ++m_nextBlock;
        m_taken = 0;
        m_held = m_framesPerBlock;
        return true;
    }

    void decodePart(const unsigned char* part, std::size_t channel, std::size_t channelCount)
    {
        // The cast to 16 bits brings back the sign: 0xFFFE becomes -2.
        const auto first = static_cast<std::int16_t>(m_bigEndian ? part[0] << 8 | part[1] : part[1] << 8 | part[0]);
        // The byte can hold up to 255, but kSteps ends at index 88.
        ImaChannel state{first, std::min<int>(part[2], kMostStepIndex)};
        float* to = &m_samples[channel];
        to[0] = static_cast<float>(first) / 32768.0F;
        for (std::size_t frame = 1; frame < m_framesPerBlock; ++frame) {
            // Frames 1 and 2 share byte 4, frames 3 and 4 byte 5. In a part of 36 bytes, frame 63
            // takes the low nibble of byte 35 and the high one is left over.
            const unsigned char byte = part[kPartHeaderBytes + (frame - 1) / 2];
            const int nibble = frame % 2 == 1 ? byte & 0x0F : byte >> 4;
            to[frame * channelCount] = static_cast<float>(state.expand(nibble)) / 32768.0F;
        }
    }

    // Straight to the frame's block, which is decoded from its start.
    bool seekToFrame(std::uint64_t frame, std::uint64_t) override
    {
        m_nextBlock = frame / m_framesPerBlock;
        if (!decodeBlock())
            return false;
        // Must follow decodeBlock, which sets m_taken to 0. With 64 frames to a block, frame 150
        // lies in block 2, 22 frames in.
        m_taken = static_cast<std::size_t>(frame % m_framesPerBlock);
        return true;
    }

    bool seekToStart() override
    {
        m_nextBlock = 0;
        // Equal counts mean nothing is held, so the next decode reads block 0.
        m_taken = m_held = 0;
        return true;
    }

    std::shared_ptr<VoiceBytes> m_voice;
    const std::uint64_t m_start;
    // The constructor derives the sizes and buffers below from the members above them, and members
    // are initialised in this order, so keep it.
    const std::size_t m_blockBytes;
    const std::size_t m_partBytes;
    const std::size_t m_framesPerBlock;
    const bool m_bigEndian;
    std::vector<unsigned char> m_block;
    // The decoded block, interleaved, and how far it is taken.
    std::vector<float> m_samples;
    std::uint64_t m_nextBlock = 0;
    std::size_t m_held = 0;
    std::size_t m_taken = 0;
};

} // namespace

// Needs at least the header's 4 bytes, or the unsigned subtraction wraps. 36 bytes give 64 frames:
// the header's sample and 63 nibbles.
std::size_t wwiseImaFramesPerPart(std::size_t partBytes)
{
    // The header's sample, then two to a byte but for the last nibble.
    return (partBytes - kPartHeaderBytes) * 2;
}

DecoderResult openWwiseImaDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header)
{
    const std::size_t partBytes = header.blockAlign / header.channels;
    // A part that passes has 5 bytes or more, hence at least 2 frames, so seekToFrame never
    // divides by zero.
    if (header.blockAlign % header.channels != 0 || partBytes <= kPartHeaderBytes)
        return PlayRefusal(RefusalReason::Undecodable, header.format,
                           "its blocks hold no header and samples for each channel");
    // The division drops a partial block at the end, as decodeBlock does. The fact count can only
    // shorten this, never lengthen it.
    std::uint64_t frames = header.dataBytes / header.blockAlign * wwiseImaFramesPerPart(partBytes);
    if (header.factFrames && *header.factFrames > 0)
        frames = std::min<std::uint64_t>(frames, *header.factFrames);
    return DecoderResult(std::make_unique<WwiseImaDecoder>(std::move(voice), header, frames));
}

} // namespace sonavik
