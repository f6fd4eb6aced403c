// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonavik {

// The voices of a set as the voice list shows them: place, and details once read.
struct VoiceListing {
    std::vector<std::uint64_t> starts;
    std::vector<std::uint32_t> lengths;
    std::vector<std::optional<VoiceDetails>> details;

    std::uint32_t count() const { return static_cast<std::uint32_t>(starts.size()); }
};

enum class VoiceColumn { Number, Start, Length, Encoding, Rate, Channels, Bits, Duration, Playable };
inline constexpr int kVoiceColumns = 9;

// Whether the column's values come from a voice's details rather than its place.
bool needsDetails(VoiceColumn column);

// Which voices a filter text lets through. Words separated by blanks must all
// match: "秒>10", "秒<2.5", "秒>=", "秒<=" bound the duration in seconds; any other
// word is found, ignoring ASCII case, in the encoding or in the reason a voice
// cannot be played. A voice whose details are not read yet matches only an empty filter.
class VoiceFilter {
public:
    VoiceFilter() = default;
    explicit VoiceFilter(const std::string& text);

    bool isEmpty() const { return m_bounds.empty() && m_words.empty(); }
    bool matches(const std::optional<VoiceDetails>& details) const;

private:
    struct Bound {
        bool above;
        bool inclusive;
        double seconds;
    };
    bool addBound(const std::string& word);

    std::vector<Bound> m_bounds;
    std::vector<std::string> m_words;
};

// The voices (0-based numbers) that pass `filter`, ordered by `column`, numbers
// breaking ties; voices whose details are not read yet come last either way.
std::vector<std::uint32_t> orderVoices(const VoiceListing& listing, VoiceColumn column, bool descending,
                                       const VoiceFilter& filter);

} // namespace sonavik
