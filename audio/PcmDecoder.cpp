// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/PcmDecoder.h"

#include "audio/VoiceBytes.h"

#include <algorithm>
#include <vector>

namespace sonavik {

namespace {

// The frames a read takes from the voice at most, so that its buffer stays small.
constexpr std::size_t kFramesPerRead = 4096;

// Turns one little-endian sample of 1 to 4 bytes into a float from -1 to 1.
float sampleOf(const unsigned char* bytes, int width)
{
    // 8-bit samples are unsigned with silence at 128: 0 gives -1.0, 128 gives 0.0.
    if (width == 1)
        return static_cast<float>(bytes[0] - 128) / 128.0F;
    std::uint32_t value = 0;
    // Shifts the bytes to the top of the 32 bits, so that the sample's sign bit becomes the
    // integer's. For 16 bits the shifts are 16 and 24: bytes 00 C0 make 0xC0000000, which gives
    // -0.5.
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * (i + 4 - width));
    return static_cast<float>(static_cast<std::int32_t>(value)) / 2147483648.0F;
}

class PcmDecoder final : public WaveDecoder {
public:
    PcmDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header)
        : WaveDecoder(static_cast<int>(header.rate), header.channels, header.dataBytes / header.blockAlign),
          m_voice(std::move(voice)), m_start(header.dataStart), m_frameBytes(header.blockAlign),
          m_width(header.bitsPerSample / 8)
    {
    }

private:
    std::size_t decode(float* out, std::size_t count) override
    {
        const std::size_t frames = std::min(count, kFramesPerRead);
        m_buffer.resize(frames * m_frameBytes);
        const std::size_t got = m_voice->readAt(m_start + m_next * m_frameBytes, m_buffer.data(), m_buffer.size());
        // A read that ends inside a frame counts only the whole ones: 10 bytes at 4 a frame are 2
        // frames. m_next moves by those, so the next read starts on a frame boundary.
        const std::size_t whole = got / m_frameBytes;
        for (std::size_t i = 0; i < whole * static_cast<std::size_t>(channels()); ++i)
            out[i] = sampleOf(&m_buffer[i * static_cast<std::size_t>(m_width)], m_width);
        m_next += whole;
        return whole;
    }

    bool seekToStart() override
    {
        m_next = 0;
        return true;
    }

    std::shared_ptr<VoiceBytes> m_voice;
    const std::uint64_t m_start;
    const std::size_t m_frameBytes;
    const int m_width;
    // The next frame to decode, and the decoder's whole position, as readAt is given its place
    // each time.
    std::uint64_t m_next = 0;
    std::vector<unsigned char> m_buffer;
};

} // namespace

DecoderResult openPcmDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header)
{
    const int bits = header.bitsPerSample;
    const bool whole = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // decode steps by sample width and m_next by block size, so the two must agree: 24-bit stereo
    // needs 2 * 3 = 6 bytes, and a block of 8 is refused.
    if (!whole || header.blockAlign != header.channels * (bits / 8))
        return PlayRefusal(RefusalReason::Undecodable, header.format, "its block size is no frame of its samples");
    return DecoderResult(std::make_unique<PcmDecoder>(std::move(voice), header));
}

} // namespace sonavik
