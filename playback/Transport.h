// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace sonavik {

// The voice before `current` in a set of `count` voices: the last before the first.
std::uint32_t previousVoice(std::uint32_t current, std::uint32_t count);
// The voice after `current` in a set of `count` voices: the first after the last.
std::uint32_t nextVoice(std::uint32_t current, std::uint32_t count);

// What the transport does once voice `current` of `count` has played to its end.
struct VoiceEnd {
    enum class Step {
        StayIdle, // neither toggle down: the voice stays selected and loaded
        PlayNext, // continuous play: load `voice` and play it
        SelectFirst, // continuous play past the last voice: select `voice` (0), unloaded, and play nothing
        PlayAgain, // repeated play: play the same voice from its start
    };
    Step step;
    std::uint32_t voice;
    friend bool operator==(const VoiceEnd&, const VoiceEnd&) = default;
};

// Continuous play wins over repeated play; the toggles allow only one down anyway.
VoiceEnd voiceEnd(bool continuous, bool repeated, std::uint32_t current, std::uint32_t count);

} // namespace sonavik
