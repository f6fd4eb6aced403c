// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AudioOutput.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sonavik {

// An output whose device plays only when told: advance(n) means "the device
// has now pulled n more frames". It records every request it gets ("open
// <rate> <channels>", "start", "pause", "close") and every sample it pulled,
// so that tests can see what reached the device. It drives the same decoding
// as the sound card, but waits for the decoder instead of running short, so
// what it plays does not depend on timing. Single-threaded.
class ManualClock : public AudioOutput {
public:
    Result<void, PlayRefusal> open(VoiceStream& stream) override;
    void start() override;
    void pause() override;
    void close() override;
    // Scales what it pulls from now on, as the sound card does.
    void setVolume(float volume) override { m_volume = volume; }

    // Pulls `frames` frames while the device is open and started; nothing otherwise.
    void advance(std::size_t frames);
    // The next open is refused with these words, as by a device that cannot be had.
    void refuseNextOpen(std::string message) { m_refusal = std::move(message); }

    const std::vector<std::string>& requests() const { return m_requests; }
    const std::vector<float>& played() const { return m_played; }

private:
    VoiceStream* m_stream = nullptr;
    bool m_running = false;
    float m_volume = 1.0F;
    std::optional<std::string> m_refusal;
    std::vector<std::string> m_requests;
    std::vector<float> m_played;
};

} // namespace sonavik
