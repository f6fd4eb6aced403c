// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonavik {

// A voice number as typed on the command line: decimal digits only, from 1 on;
// nothing for any other text. A number too large to hold is past any count, so
// it becomes the largest one.
std::optional<std::uint64_t> parseVoiceNumber(const std::string& text);

} // namespace sonavik
