// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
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
// pause, seekToStart and length throw EMCIDeviceError(kNoDeviceMessage) while
// it holds none; position and mode then answer 0 and Stopped. Times are whole milliseconds. Not thread-safe: one
// thread drives it, while the device consumes samples on its own.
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
    // Throws EMCIDeviceError with the decoder's or the sound system's message
    // (kUnknownErrorMessage when they give none); the player then holds no file.
    void open();
    // The same for a voice that lies anywhere in a file, as in place in its
    // set; the player holds that file, and its lock, until it closes.
    void open(std::unique_ptr<VoiceBytes> voice);
    // Releases the file; does nothing when none is held.
    void close();
    // Starts at the current position and returns at once; a voice that has
    // played to its end starts again from its start.
    void play();
    // Halts; the position stays.
    void stop();
    // Playing: halts, keeping the position. Paused: plays on. Otherwise nothing.
    void pause();
    // Halts at position 0.
    void seekToStart();

    std::int32_t length() const;
    std::int32_t position() const;
    // Stopped once the voice has played to its end: position() == length(), or
    // less when the file holds fewer frames than its header declares.
    PlayerMode mode() const;
    bool isHeld() const { return m_stream != nullptr; }

private:
    void openVoice(std::unique_ptr<VoiceBytes> voice);
    void requireHeld() const;
    void halt();

    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<VoiceStream> m_stream;
    std::string m_fileName;
    PlayerMode m_state = PlayerMode::Stopped;
    std::int32_t m_length = 0;
};

} // namespace sonavik
