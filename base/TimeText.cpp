// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TimeText.h"

#include <cstdio>
#include <cstdlib>

namespace sonavik {

std::string timeText(std::int32_t milliseconds)
{
    const std::int32_t seconds = milliseconds / 1000;
    const std::int32_t rest = seconds % 60;
    // Seconds as the number pattern "00" writes them: two digits, the sign in front.
    char text[24];
    std::snprintf(text, sizeof text, "%d:%s%02d", seconds / 60, rest < 0 ? "-" : "", std::abs(rest));
    return text;
}

std::string minutesText(std::uint64_t units, int fractionDigits)
{
    std::uint64_t unitsPerSecond = 1;
    for (int i = 0; i < fractionDigits; ++i)
        unitsPerSecond *= 10;
    const std::uint64_t seconds = units / unitsPerSecond;
    char whole[48];
    std::snprintf(whole, sizeof whole, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    std::string text = whole;
    // The fraction's digits with their leading zeros: those past the 1 of 10^digits + fraction.
    if (fractionDigits > 0)
        text.append(".").append(std::to_string(unitsPerSecond + units % unitsPerSecond).substr(1));
    return text;
}

} // namespace sonavik
