// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sonavik {

// What the arguments of `sonavik` ask for: [--version | --help | [--] FILE].
struct CommandLine {
    enum class Action { Run, ShowVersion, ShowHelp, ShowUsageError };
    Action action = Action::Run;
    // The set to open at start, byte for byte as given (a name need not be UTF-8).
    std::optional<std::string> file;
};

// `arguments` leaves out the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The help text, also shown on stderr for a usage error.
extern const char* const kUsageText;

} // namespace sonavik
