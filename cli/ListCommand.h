#pragma once

#include <string>

namespace sonavik {

// Prints one line per voice of the file: number, start, length. Shows a progress
// bar on stderr when stderr is a terminal. Returns the exit status: 0, or 1 when
// the file cannot be opened.
int runList(const std::string& setPath);

} // namespace sonavik
