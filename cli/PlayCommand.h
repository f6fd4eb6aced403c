// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sonavik {

// Plays voice `number` (1-based, as typed) of the set and returns when it has played
// to its end. Returns the exit status: 0, or 1 with the reason on stderr.
int runPlay(const std::string& setPath, const std::string& number);

} // namespace sonavik
