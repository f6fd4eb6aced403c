// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"

#include <string>

namespace sonavik {

enum class ListFormat {
    Plain, // number, start, length
    Long, // aligned rows with each voice's encoding and whether it plays
    Json, // one JSON document
};

struct ListOptions {
    ListFormat format = ListFormat::Plain;
    bool wide = false; // the scan's wide rule
};

// Prints the voices of the file as the scan finds them, every one, with no
// limit and in bounded memory; the long and JSON forms read each voice's
// header in place. Shows a progress bar on stderr when stderr is a terminal.
// Returns the exit status: 0, also for a file with no voices (said on
// stderr), or 1 with the reason on stderr when the file cannot be opened, a
// read fails before its end, after the voices before it, or the file was
// changed or replaced during the scan, after the voices found. The JSON document is
// whole and valid in every case; it then ends with "complete": false and the
// reason in "error".
int runList(const std::string& setPath, const ListOptions& options = {});

// As runList over a set that is already open, which `setPath` names in messages.
int runList(FileHandle& set, const std::string& setPath, const ListOptions& options = {});

} // namespace sonavik
