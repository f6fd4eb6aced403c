// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/Transport.h"

namespace sonavik {

// Steps through a set's 0-based voice numbers, wrapping at both ends, and decides what follows a
// voice that has ended. It keeps no state, and count must be above 0 for the steps to give a valid
// number.
std::uint32_t previousVoice(std::uint32_t current, std::uint32_t count)
{
    return current == 0 ? count - 1 : current - 1;
}

std::uint32_t nextVoice(std::uint32_t current, std::uint32_t count)
{
    const std::uint32_t next = current + 1;
    return next < count ? next : 0;
}

VoiceEnd voiceEnd(bool continuous, bool repeated, std::uint32_t current, std::uint32_t count)
{
    if (continuous) {
        // Of 5 voices, voice 3 leads to PlayNext with 4, and voice 4 to SelectFirst with 0.
        const std::uint32_t next = current + 1;
        return next < count ? VoiceEnd{VoiceEnd::Step::PlayNext, next} : VoiceEnd{VoiceEnd::Step::SelectFirst, 0};
    }
    if (repeated)
        return {VoiceEnd::Step::PlayAgain, current};
    return {VoiceEnd::Step::StayIdle, current};
}

} // namespace sonavik
