// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/FfmpegDecoder.h"

#include "audio/FfmpegModule.h"
#include "audio/VoiceBytes.h"

#include <array>

namespace sonavik {

namespace {

// The module's way back into the voice: a plain function, as the C interface demands, which finds
// its VoiceBytes through the `opaque` pointer that openFfmpegDecoder() sets.
std::int64_t readVoice(void* opaque, std::int64_t offset, std::uint8_t* buffer, std::size_t count)
{
    auto& voice = *static_cast<VoiceBytes*>(opaque);
    const std::size_t got = voice.readAt(static_cast<std::uint64_t>(offset), buffer, count);
    // Short of the voice's end, a short read is a failed one.
    const bool failed = got < count && static_cast<std::uint64_t>(offset) + got < voice.size();
    // With a voice of 1000 bytes, 200 asked at 900 yield 100, and at 1000 yield 0, the normal end.
    // At 500, a read that gets nothing is -1, but one that gets 50 still hands those over; the
    // failure shows if a later read at 550 gets none.
    return failed && got == 0 ? -1 : static_cast<std::int64_t>(got);
}

// A count of 0 is what writers leave when they never came back to fill it in.
std::uint64_t declaredFrames(const WaveHeader& header, const SonavikVoiceFormat& format)
{
    if (header.factFrames && *header.factFrames > 0)
        return *header.factFrames;
    if (header.xmaFrames && *header.xmaFrames > 0)
        return *header.xmaFrames;
    // A byte rate of 0 can't be divided by, so the result is then 0 and the voice is refused by
    // the caller. Otherwise 40000 data bytes at 8000 bytes a second and a rate of 44100 make
    // 220500 frames, five seconds.
    if (format.frames > 0 || header.byteRate == 0)
        return format.frames;
    // The fmt chunk's bytes per second, which for a compressed encoding is its bit rate.
    return header.dataBytes * static_cast<std::uint64_t>(format.rate) / header.byteRate;
}

// Owns the module's decoder handle from construction on and passes each call through the module's
// function table.
class FfmpegDecoder final : public WaveDecoder {
public:
    FfmpegDecoder(std::shared_ptr<VoiceBytes> voice, const SonavikFfmpegApi& api, SonavikFfmpegVoice* decoder,
                  const SonavikVoiceFormat& format, std::uint64_t frames)
        : WaveDecoder(format.rate, format.channels, frames), m_voice(std::move(voice)), m_api(api), m_decoder(decoder)
    {
    }
    // The destructor's body runs before the members are destroyed, so m_voice is still alive while
    // the module closes.
    ~FfmpegDecoder() override { m_api.close(m_decoder); }

private:
    std::size_t decode(float* out, std::size_t count) override { return m_api.decode(m_decoder, out, count); }
    bool seekToStart() override { return m_api.rewind(m_decoder) == 0; }
    bool seekToFrame(std::uint64_t frame, std::uint64_t) override { return m_api.seek(m_decoder, frame) == 0; }

    // Read by the module until it is closed.
    std::shared_ptr<VoiceBytes> m_voice;
    // A reference is enough, because the module stays loaded for the life of the process.
    const SonavikFfmpegApi& m_api;
    SonavikFfmpegVoice* m_decoder;
};

} // namespace

DecoderResult openFfmpegDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header)
{
    const Result<const SonavikFfmpegApi*, PlayRefusal> module = ffmpegModule(header.format);
    if (!module)
        return module.error();
    const SonavikFfmpegApi& api = **module;
    // Holds a raw pointer to the voice. Moving the shared_ptr into the decoder below leaves the
    // VoiceBytes at the same address, so the pointer remains good.
    const SonavikByteSource source{voice.get(), static_cast<std::int64_t>(voice->size()), readVoice};
    SonavikVoiceFormat format{};
    // Zeroed, so that it reads as an empty string if the module writes no message.
    std::array<char, 512> message{};
    SonavikFfmpegVoice* decoder = api.open(&source, &format, message.data(), message.size());
    if (!decoder)
        return PlayRefusal(RefusalReason::Undecodable, header.format, message.data());
    const std::uint64_t frames = declaredFrames(header, format);
    if (format.rate < 1 || format.channels < 1 || frames == 0) {
        // No FfmpegDecoder owns the handle yet, so it must be closed here or it would leak.
        api.close(decoder);
        return PlayRefusal(RefusalReason::Undecodable, header.format, "its length is unknown");
    }
    return DecoderResult(std::make_unique<FfmpegDecoder>(std::move(voice), api, decoder, format, frames));
}

} // namespace sonavik
