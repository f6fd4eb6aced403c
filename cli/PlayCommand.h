// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sonavik {

// Plays voice `number` (1-based, as typed) of the set, counting every voice
// (by the wide rule of the scan when `wide`), and returns when it has played
// to its end. The scan stops at that voice and keeps no other. Returns the
// exit status: 0, or 1 with the reason on stderr.
int runPlay(const std::string& setPath, const std::string& number, bool wide = false);

} // namespace sonavik
