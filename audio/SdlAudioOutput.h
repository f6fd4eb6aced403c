// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AudioOutput.h"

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

private:
    Result<void, PlayRefusal> startAudio();

    const SdlLibrary* m_sdl = nullptr;
    std::uint32_t m_device = 0;
    bool m_audioStarted = false;
};

} // namespace sonavik
