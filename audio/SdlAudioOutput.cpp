// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/SdlAudioOutput.h"

#include "audio/SdlLibrary.h"
#include "audio/VoiceStream.h"
#include "platform/file/RemovedOnSignal.h"

#include <algorithm>
#include <string>

namespace sonavik {

namespace {

// At most about 20 ms per device buffer, so that positions move in small steps
// and closing the device never waits long for a buffer to finish.
Uint16 bufferFrames(int rate)
{
    Uint16 frames = 1;
    while (frames < 4096 && frames * 2 <= rate / 50)
        frames *= 2;
    return frames;
}

PlayRefusal sdlRefusal(const SdlLibrary& sdl)
{
    return PlayRefusal(RefusalReason::DeviceRefused, 0, sdl.getError());
}

} // namespace

void SDLCALL SdlAudioOutput::fill(void* output, Uint8* buffer, int bytes)
{
    auto& self = *static_cast<SdlAudioOutput*>(output);
    const auto samples = static_cast<std::size_t>(bytes) / sizeof(float);
    auto* out = reinterpret_cast<float*>(buffer);
    self.m_stream->render(out, samples / static_cast<std::size_t>(self.m_stream->channels()));
    const float volume = self.m_volume.load(std::memory_order_relaxed);
    if (volume != 1.0F)
        std::transform(out, out + samples, out, [volume](float sample) { return sample * volume; });
}

SdlAudioOutput::~SdlAudioOutput()
{
    close();
    if (m_audioStarted)
        m_sdl->quitSubSystem(SDL_INIT_AUDIO);
}

Result<void, PlayRefusal> SdlAudioOutput::startAudio()
{
    if (m_audioStarted)
        return {};
    const Result<const SdlLibrary*, std::string> sdl = sdlLibrary();
    if (!sdl)
        return PlayRefusal(RefusalReason::NoSoundSystem, 0, sdl.error());
    m_sdl = *sdl;
    // SDL would otherwise catch SIGINT and SIGTERM for quit events that nothing reads.
    m_sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (m_sdl->initSubSystem(SDL_INIT_AUDIO) != 0)
        return sdlRefusal(*m_sdl);
    m_audioStarted = true;
    return {};
}

Result<void, PlayRefusal> SdlAudioOutput::open(VoiceStream& stream)
{
    if (stream.channels() > kMostPlayedChannels)
        return PlayRefusal(RefusalReason::TooManyChannels, 0, std::to_string(stream.channels()));
    // A signal must land on a thread that handles it, never on SDL's own threads,
    // which it starts here: they inherit the mask, and the creator's comes back at once.
    const SignalBlock blocked;
    if (Result<void, PlayRefusal> started = startAudio(); !started)
        return started;
    SDL_AudioSpec wanted{};
    wanted.freq = stream.rate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(stream.channels());
    wanted.samples = bufferFrames(stream.rate());
    wanted.callback = fill;
    wanted.userdata = this;
    m_stream = &stream;
    m_sdl->clearError();
    // No changes allowed: SDL converts to whatever the hardware takes.
    m_device = m_sdl->openAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0)
        return sdlRefusal(*m_sdl);
    return {};
}

void SdlAudioOutput::start()
{
    m_sdl->pauseAudioDevice(m_device, 0);
}

void SdlAudioOutput::pause()
{
    m_sdl->pauseAudioDevice(m_device, 1);
}

void SdlAudioOutput::close()
{
    if (m_device == 0)
        return;
    m_sdl->closeAudioDevice(m_device);
    m_device = 0;
    m_stream = nullptr;
}

} // namespace sonavik
