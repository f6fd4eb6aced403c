// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace sonavik {

struct PlayOptions {
    // Count voices by the wide rule of the scan.
    bool wide = false;
    // Where to start, as typed (parseStartTime); the voice's start without it.
    std::optional<std::string> start;
};

// Plays voice `number` (1-based, as typed) of the set, counting every voice,
// from the start given on, and returns when it has played to its end. The scan
// stops at that voice and keeps no other. The status line says from where it
// plays. A start that is no time, or lies at or past the voice's end, is
// refused. Returns the exit status: 0, or 1 with the reason on stderr.
int runPlay(const std::string& setPath, const std::string& number, const PlayOptions& options = {});

} // namespace sonavik
