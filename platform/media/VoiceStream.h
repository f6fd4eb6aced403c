#pragma once

#include "platform/media/DecodedVoice.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace sonavik {

// A decoded voice and how far the device has consumed it. render() runs on the
// device's thread, everything else on the caller's; the cursor is the only
// state they share.
class VoiceStream {
public:
    explicit VoiceStream(DecodedVoice voice) : m_voice(std::move(voice)) {}

    int rate() const { return m_voice.rate; }
    int channels() const { return m_voice.channels; }
    std::uint64_t frames() const { return m_voice.frames(); }

    // Fills `count` interleaved frames from the cursor on, silence past the end,
    // and moves the cursor over what it took.
    void render(float* out, std::size_t count);

    std::uint64_t framesConsumed() const { return m_cursor.load(); }
    bool atEnd() const { return framesConsumed() >= frames(); }
    void rewind() { m_cursor.store(0); }

private:
    DecodedVoice m_voice;
    std::atomic<std::uint64_t> m_cursor{0};
};

} // namespace sonavik
