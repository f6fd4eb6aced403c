// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AudioOutput.h"

#include <atomic>
#include <cstdint>

namespace sonavik {

struct SdlLibrary;

// The sound card through SDL2's audio subsystem, which it starts at the first
// open and stops when destroyed, and which leaves SIGINT and SIGTERM alone.
// SDL2 is loaded then (sdlLibrary); without it the open is refused
// (NoSoundSystem).
// SDL's audio thread pulls from the stream; it starts with every signal blocked.
class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput() override;

    Result<void, PlayRefusal> open(VoiceStream& stream) override;
    void start() override;
    void pause() override;
    void close() override;
    void setVolume(float volume) override { m_volume.store(volume, std::memory_order_relaxed); }

private:
    Result<void, PlayRefusal> startAudio();
    static void fill(void* output, std::uint8_t* buffer, int bytes);

    const SdlLibrary* m_sdl = nullptr;
    VoiceStream* m_stream = nullptr;
    // Read by SDL's audio thread at every buffer.
    std::atomic<float> m_volume{1.0F};
    std::uint32_t m_device = 0;
    bool m_audioStarted = false;
};

} // namespace sonavik
