// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonavik {

// A place in a voice as typed, in whole milliseconds: seconds ("12.5", "90")
// or minutes and two-digit seconds ("1:02.5", "0:07"), with at most three
// digits after the point. Nothing for anything else, a negative time among
// them, or one past what a player's position holds.
std::optional<std::int32_t> parseStartTime(const std::string& text);

} // namespace sonavik
