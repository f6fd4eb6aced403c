// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "base/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sonavik {

class AudioOutput;
class VoiceBytes;
class VoiceStream;

enum class PlayerMode { Stopped, Playing, Paused };

// Plays one wave file at a time through an audio output. open() reads the
// header of the file named by fileName() and opens the device; the samples are
// decoded as the device consumes them, in bounded memory whatever the voice's
// length. From then until close() the player holds the file. play, stop,
// pause, seekToStart and length are refused (NotHeld) while it holds none;
// position and mode then answer 0 and Stopped. Times are whole milliseconds.
// Not thread-safe: one thread drives it, while the device consumes samples on its own.
class MediaPlayer {
public:
    // Plays through the sound card (SDL2).
    MediaPlayer();
    explicit MediaPlayer(std::unique_ptr<AudioOutput> output);
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;
    ~MediaPlayer();

    void setFileName(const std::string& fileName) { m_fileName = fileName; }
    const std::string& fileName() const { return m_fileName; }

    // Closes a held file first. On success holds the file, stopped at its start.
    // Refused with the file's, the decoder's or the sound system's reason; the
    // player then holds no file.
    Result<void, PlayRefusal> open();
    // The same for a voice that lies anywhere in a file, as in place in its
    // set; the player holds that file, and its lock, until it closes.
    Result<void, PlayRefusal> open(std::unique_ptr<VoiceBytes> voice);
    // Releases the file; does nothing when none is held.
    void close();
    // Starts at the current position and returns at once; a voice that has
    // played to its end starts again from its start.
    Result<void, PlayRefusal> play();
    // Halts; the position stays.
    Result<void, PlayRefusal> stop();
    // Playing: halts, keeping the position. Paused: plays on. Otherwise nothing.
    Result<void, PlayRefusal> pause();
    // Halts at position 0.
    Result<void, PlayRefusal> seekToStart();
    // Goes to `position`, playing on when playing, and returns at once: the
    // stream's reader finds the place while the device waits in silence, and
    // the set is never read anew. Lands on that very frame for PCM, IEEE
    // float, A-law, mu-law, the ADPCM families and GSM 6.10; within one codec
    // frame for MPEG and FFmpeg's other codecs. At or past length() the voice
    // has played to its end, as when it plays there. A negative position is 0.
    Result<void, PlayRefusal> seek(std::int32_t position);

    // The loudness of what plays, from 0 (silent) to 1 (as decoded), applied
    // by the output to every voice from now on, held or not; 1 at first.
    void setVolume(float volume);
    float volume() const { return m_volume; }

    Result<std::int32_t, PlayRefusal> length() const;
    std::int32_t position() const;
    // Stopped once the voice has played to its end: position() == length(), or
    // less when the file holds fewer frames than its header declares.
    PlayerMode mode() const;
    bool isHeld() const { return m_stream != nullptr; }

private:
    Result<void, PlayRefusal> openVoice(std::unique_ptr<VoiceBytes> voice);
    // The refusal of an operation that needs a held file, while none is held.
    std::optional<PlayRefusal> refusalUnlessHeld() const;
    void halt();

    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<VoiceStream> m_stream;
    std::string m_fileName;
    PlayerMode m_state = PlayerMode::Stopped;
    std::int32_t m_length = 0;
    float m_volume = 1.0F;
};

} // namespace sonavik
