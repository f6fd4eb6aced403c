// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"
#include "voiceset/Scanner.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The text `list` prints for voice `number` (1-based), appended to `out`, so
// that one buffer serves every voice of a long list.

// "number start length" and a newline.
void appendPlainRow(std::string& out, std::uint64_t number, const VoiceRange& hit);

// The widths of a long row's first three columns, which the set's size bounds,
// so that rows written as the scan goes line up.
struct RowWidths {
    int number;
    int start;
    int length;
};
RowWidths rowWidths(std::uint64_t setSize);

// number, start, length, encoding, rate, channels, bits, frames, duration
// (m:ss.mmm), then "yes" or why the player refuses it, and a newline; "-"
// where nothing applies.
void appendLongRow(std::string& out, std::uint64_t number, const VoiceRange& hit, const VoiceDetails& details,
                   RowWidths widths);

// The voice as one JSON object, no newline: every field, null where nothing applies.
void appendVoiceJson(std::string& out, std::uint64_t number, const VoiceRange& hit, const VoiceDetails& details);

} // namespace sonavik
