// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"
#include "voiceset/VoiceTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonavik {

enum class VoiceColumn { Number, Start, Length, Encoding, Rate, Channels, Bits, Duration, Playable };
inline constexpr int kVoiceColumns = 9;

// Whether the column's values come from a voice's details rather than its place.
bool needsDetails(VoiceColumn column);

// Which voices a filter text lets through. Words separated by blanks must all
// match: the seconds word followed by ">10", "<2.5", ">=" or "<=" and a number
// bounds the duration in seconds; any other word, ignoring ASCII case, is a
// whole word of the encoding ("PCM" is not "MS ADPCM"), a name users give an
// encoding ("MP3" for "MPEG Layer III"), or a part of the reason a voice
// cannot be played. A voice whose details are not read yet matches only an
// empty filter.
class VoiceFilter {
public:
    VoiceFilter() = default;
    VoiceFilter(const std::string& text, std::string_view secondsWord);

    bool isEmpty() const { return m_bounds.empty() && m_words.empty(); }
    bool matches(const std::optional<VoiceDetails>& details) const;
    // The same, finding words in `reason`, the reason as the list shows it, rather than the details' own.
    bool matches(const std::optional<VoiceDetails>& details, std::string_view reason) const;

private:
    struct Bound {
        bool above;
        bool inclusive;
        double seconds;
    };
    bool addBound(std::string_view word, std::string_view secondsWord);

    std::vector<Bound> m_bounds;
    std::vector<std::string> m_words;
};

// How the voice list orders its rows: by `column`, numbers breaking ties;
// voices whose details are not read yet come last either way.
struct VoiceOrder {
    VoiceColumn column = VoiceColumn::Number;
    bool descending = false;
};

// Whether voice `a` (0-based) of `table` comes before voice `b` in `order`;
// `details` holds each voice's details once they are read.
bool listsBefore(const VoiceTable& table, const std::vector<std::optional<VoiceDetails>>& details, VoiceOrder order,
                 std::uint32_t a, std::uint32_t b);

} // namespace sonavik
