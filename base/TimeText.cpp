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

} // namespace sonavik
