// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MediaPlayer.h"

#include "audio/SdlAudioOutput.h"
#include "audio/VoiceBytes.h"
#include "audio/VoiceStream.h"
#include "audio/WaveDecoder.h"

#include <algorithm>
#include <limits>

namespace sonavik {

namespace {

// Multiplies before dividing to keep the part below a second, and rounds down: 100 frames at 44100
// are 2 ms. The rate must not be 0.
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
    // Left to the members alone, m_stream would be destroyed before m_output, while the device
    // might still be pulling from it.
    close();
}

Result<void, PlayRefusal> MediaPlayer::open()
{
    close();
    BytesResult voice = openFileBytes(m_fileName);
    if (!voice)
        return voice.error();
    return openVoice(std::move(*voice));
}

Result<void, PlayRefusal> MediaPlayer::open(std::unique_ptr<VoiceBytes> voice)
{
    close();
    return openVoice(std::move(voice));
}

// Expects that no voice is held. m_stream is set only after every step has succeeded, so an early
// return leaves isHeld() false.
Result<void, PlayRefusal> MediaPlayer::openVoice(std::unique_ptr<VoiceBytes> voice)
{
    DecoderResult decoder = openWaveDecoder(std::move(voice));
    if (!decoder)
        return decoder.error();
    auto stream = std::make_unique<VoiceStream>(std::move(*decoder));
    const std::int64_t length = millisecondsOf(stream->frames(), stream->rate());
    // Positions and lengths are 32-bit milliseconds, which end at 2147483647, a little under 25
    // days. Tested before the device is opened, so there is nothing to release on refusal.
    if (length > std::numeric_limits<std::int32_t>::max())
        return PlayRefusal(RefusalReason::TooLong);
    if (Result<void, PlayRefusal> device = m_output->open(*stream); !device)
        return device;
    // Only the pointer moves; the device keeps its reference to the same VoiceStream.
    m_stream = std::move(stream);
    m_length = static_cast<std::int32_t>(length);
    m_state = PlayerMode::Stopped;
    return {};
}

void MediaPlayer::close()
{
    // Makes a second close harmless, as when the destructor follows an explicit close().
    if (!isHeld())
        return;
    // The device lets go of the stream first; the stream's reader then lets go of the file.
    m_output->close();
    m_stream.reset();
    m_state = PlayerMode::Stopped;
}

Result<void, PlayRefusal> MediaPlayer::play()
{
    if (std::optional<PlayRefusal> refusal = refusalUnlessHeld())
        return *refusal;
    if (m_stream->atEnd()) {
        // The device pulls silence after the end; it must hold still while the stream rewinds.
        m_output->pause();
        m_stream->rewind();
    }
    m_output->start();
    m_state = PlayerMode::Playing;
    return {};
}

Result<void, PlayRefusal> MediaPlayer::stop()
{
    if (std::optional<PlayRefusal> refusal = refusalUnlessHeld())
        return *refusal;
    halt();
    return {};
}

Result<void, PlayRefusal> MediaPlayer::pause()
{
    if (std::optional<PlayRefusal> refusal = refusalUnlessHeld())
        return *refusal;
    // Asks mode() and not m_state, which still says Playing after a voice has run out; pausing
    // then does nothing.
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
    return {};
}

Result<void, PlayRefusal> MediaPlayer::seekToStart()
{
    if (std::optional<PlayRefusal> refusal = refusalUnlessHeld())
        return *refusal;
    // The device has to be halted before the rewind, as in play().
    halt();
    m_stream->rewind();
    return {};
}

Result<void, PlayRefusal> MediaPlayer::seek(std::int32_t position)
{
    if (std::optional<PlayRefusal> refusal = refusalUnlessHeld())
        return *refusal;
    // Clamped while still signed: a negative number converted first would become a huge position.
    const auto milliseconds = static_cast<std::uint64_t>(std::max(position, 0));
    // The device holds still while the stream drops its ring.
    m_output->pause();
    // Milliseconds to frames, rounded down: 1500 ms at 22050 is frame 33075.
    m_stream->seek(milliseconds * static_cast<std::uint64_t>(m_stream->rate()) / 1000);
    // m_state is untouched by the pause above. It also stays Playing when a voice reaches its end,
    // so seeking back from there plays on, while a paused or stopped voice stays silent.
    if (m_state == PlayerMode::Playing)
        m_output->start();
    return {};
}

void MediaPlayer::setVolume(float volume)
{
    // Out-of-range values are pulled to the nearest limit: 1.5 becomes 1, -0.2 becomes 0. No held
    // file is needed.
    m_volume = std::clamp(volume, 0.0F, 1.0F);
    m_output->setVolume(m_volume);
}

Result<std::int32_t, PlayRefusal> MediaPlayer::length() const
{
    if (std::optional<PlayRefusal> refusal = refusalUnlessHeld())
        return *refusal;
    return m_length;
}

std::int32_t MediaPlayer::position() const
{
    if (!isHeld())
        return 0;
    // Uses the same rounding as the stored length, so equal frame counts give equal times.
    return static_cast<std::int32_t>(millisecondsOf(m_stream->framesConsumed(), m_stream->rate()));
}

PlayerMode MediaPlayer::mode() const
{
    // The held test comes first, since m_stream is null without a file.
    if (!isHeld() || m_stream->atEnd())
        return PlayerMode::Stopped;
    return m_state;
}

std::optional<PlayRefusal> MediaPlayer::refusalUnlessHeld() const
{
    if (isHeld())
        return std::nullopt;
    return PlayRefusal(RefusalReason::NotHeld);
}

// Doesn't check for a held file itself; stop() and seekToStart() do so before calling it.
void MediaPlayer::halt()
{
    m_output->pause();
    m_state = PlayerMode::Stopped;
}

} // namespace sonavik
