// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"

#include <string>

namespace sonavik {

// Prints one line per voice of the file: number, start, length. Shows a progress
// bar on stderr when stderr is a terminal. Returns the exit status: 0, or 1 with
// the reason on stderr when the file cannot be opened or a read fails before
// its end (the voices before it are printed).
int runList(const std::string& setPath);

// As runList over a set that is already open, which `setPath` names in messages.
int runList(FileHandle& set, const std::string& setPath);

} // namespace sonavik
