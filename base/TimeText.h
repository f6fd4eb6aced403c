// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace sonavik {

// A time as minutes, a colon and two-digit seconds ("0:05", "12:34"); parts of
// a second are dropped. Both divisions cut towards zero.
std::string timeText(std::int32_t milliseconds);

// A duration of `units`, each 10^-fractionDigits of a second (0 to 18 digits),
// as minutes, a colon, two-digit seconds and, past a point, the fraction's
// digits: minutesText(120, 2) is "0:01.20". The caller rounds or cuts its
// duration to units, as its text needs.
std::string minutesText(std::uint64_t units, int fractionDigits);

} // namespace sonavik
