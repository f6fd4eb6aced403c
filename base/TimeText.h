// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace sonavik {

// A time as minutes, a colon and two-digit seconds ("0:05", "12:34"); parts of
// a second are dropped. Both divisions cut towards zero.
std::string timeText(std::int32_t milliseconds);

} // namespace sonavik
