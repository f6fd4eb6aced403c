// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonavik {

// Where the player stands in the current voice, in milliseconds.
struct PlayerPlace {
    bool held = false; // the player holds the current voice; the rest is 0 and false otherwise
    bool playing = false; // it sounds now, not paused
    std::int32_t position = 0;
    std::int32_t length = 0;
};

// What the voice list asks of the window that holds the set and the transport.
class VoiceListHost {
public:
    virtual ~VoiceListHost() = default;

    // Makes `voice` (0-based) current, loads and plays it, as the jump command does with its number.
    virtual void playVoice(std::uint32_t voice) = 0;
    // Pauses a playing voice, or plays the selected or paused one.
    virtual void playOrPause() = 0;
    // Saves each of `voices` into `folder` under its number's name; the failures, one text a voice not saved.
    virtual std::vector<std::string> saveVoices(const std::vector<std::uint32_t>& voices,
                                                const std::string& folder) = 0;
    // The folder the last save went to, where choosing a folder starts.
    virtual std::string saveFolder() const = 0;
    virtual PlayerPlace playerPlace() const = 0;
    // Moves the player to `position` of the current voice while it holds it,
    // playing or not; past the end the voice ends as at its end.
    virtual void seekVoice(std::int32_t position) = 0;
    // The loudness of what plays, 0 to 1.
    virtual void setVolume(float volume) = 0;
    // Writes each of `voices` into `folder` under its number's name, byte for
    // byte as the save does, for a drag out of the list; the main window's
    // save folder and status stay. The failures, one text a voice not written.
    virtual std::vector<std::string> writeDraggedVoices(const std::vector<std::uint32_t>& voices,
                                                        const std::string& folder) = 0;
    // Whether a set can be opened now, as by a drop onto the main window.
    virtual bool canOpenSet() const = 0;
    // Opens the set at `path` once the current event is done, as a drop onto the main window does.
    virtual void openDroppedSet(const std::string& path) = 0;
};

} // namespace sonavik
