// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media/VoiceDetails.h"
#include "voiceset/Scanner.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The lines `list` prints for voice `number` (1-based), each with its newline.

// "number start length".
std::string plainRow(std::uint64_t number, const VoiceHit& hit);

// The widths of a long row's first three columns, which the set's size bounds,
// so that rows written as the scan goes line up.
struct RowWidths {
    int number;
    int start;
    int length;
};
RowWidths rowWidths(std::uint64_t setSize);

// number, start, length, encoding, rate, channels, bits, frames, duration
// (m:ss.mmm), then "yes" or why the player refuses it; "-" where nothing applies.
std::string longRow(std::uint64_t number, const VoiceHit& hit, const VoiceDetails& details, RowWidths widths);

// The voice as one JSON object (no newline): every field, null where nothing applies.
std::string voiceJson(std::uint64_t number, const VoiceHit& hit, const VoiceDetails& details);

} // namespace sonavik
