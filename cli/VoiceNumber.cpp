// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VoiceNumber.h"

#include <charconv>
#include <limits>

namespace sonavik {

std::optional<std::uint64_t> parseVoiceNumber(const std::string& text)
{
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars takes no blank or sign, so "12x", " 5" and "+5" leave stop short of end. Digits
    // too many to hold are still read to the end and go on to the range check.
    if (text.empty() || stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<std::uint64_t>::max();
    // Refuses "0" and "000", as voices count from 1.
    if (error != std::errc() || number == 0)
        return std::nullopt;
    return number;
}

} // namespace sonavik
