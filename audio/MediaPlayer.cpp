// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MediaPlayer.h"

#include "audio/EMCIDeviceError.h"
#include "audio/SdlAudioOutput.h"
#include "audio/VoiceBytes.h"
#include "audio/VoiceStream.h"
#include "audio/WaveDecoder.h"

#include <limits>

namespace sonavik {

namespace {

std::int64_t millisecondsOf(std::uint64_t frames, int rate)
{
    return static_cast<std::int64_t>(frames * 1000 / static_cast<std::uint64_t>(rate));
}

} // namespace

MediaPlayer::MediaPlayer() : MediaPlayer(std::make_unique<SdlAudioOutput>())
{
}

MediaPlayer::MediaPlayer(std::unique_ptr<AudioOutput> output) : m_output(std::move(output))
{
}

MediaPlayer::~MediaPlayer()
{
    close();
}

void MediaPlayer::open()
{
    close();
    openVoice(openFileBytes(m_fileName));
}

void MediaPlayer::open(std::unique_ptr<VoiceBytes> voice)
{
    close();
    openVoice(std::move(voice));
}

void MediaPlayer::openVoice(std::unique_ptr<VoiceBytes> voice)
{
    auto stream = std::make_unique<VoiceStream>(openWaveDecoder(std::move(voice)));
    const std::int64_t length = millisecondsOf(stream->frames(), stream->rate());
    if (length > std::numeric_limits<std::int32_t>::max())
        throw EMCIDeviceError(PlayRefusal(RefusalReason::TooLong));
    m_output->open(*stream);
    m_stream = std::move(stream);
    m_length = static_cast<std::int32_t>(length);
    m_state = PlayerMode::Stopped;
}

void MediaPlayer::close()
{
    if (!isHeld())
        return;
    // The device lets go of the stream first; the stream's reader then lets go of the file.
    m_output->close();
    m_stream.reset();
    m_state = PlayerMode::Stopped;
}

void MediaPlayer::play()
{
    requireHeld();
    if (m_stream->atEnd()) {
        // The device pulls silence after the end; it must hold still while the stream rewinds.
        m_output->pause();
        m_stream->rewind();
    }
    m_output->start();
    m_state = PlayerMode::Playing;
}

void MediaPlayer::stop()
{
    requireHeld();
    halt();
}

void MediaPlayer::pause()
{
    requireHeld();
    switch (mode()) {
    case PlayerMode::Playing:
        m_output->pause();
        m_state = PlayerMode::Paused;
        break;
    case PlayerMode::Paused:
        m_output->start();
        m_state = PlayerMode::Playing;
        break;
    case PlayerMode::Stopped:
        break;
    }
}

void MediaPlayer::seekToStart()
{
    requireHeld();
    halt();
    m_stream->rewind();
}

std::int32_t MediaPlayer::length() const
{
    requireHeld();
    return m_length;
}

std::int32_t MediaPlayer::position() const
{
    if (!isHeld())
        return 0;
    return static_cast<std::int32_t>(millisecondsOf(m_stream->framesConsumed(), m_stream->rate()));
}

PlayerMode MediaPlayer::mode() const
{
    if (!isHeld() || m_stream->atEnd())
        return PlayerMode::Stopped;
    return m_state;
}

void MediaPlayer::requireHeld() const
{
    if (!isHeld())
        throw EMCIDeviceError(kNoDeviceMessage);
}

void MediaPlayer::halt()
{
    m_output->pause();
    m_state = PlayerMode::Stopped;
}

} // namespace sonavik
