// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

namespace sonavik {

// Maps the argument list to one action by its exact shape, trying each accepted form in turn;
// whatever fits none ends as a usage error.
const char* const kUsageText = "usage: sonavik [FILE]\n"
                               "       sonavik --version\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    using Action = CommandLine::Action;
    if (arguments.empty())
        return {};
    if (arguments.size() == 1 && arguments[0] == "--version")
        return {Action::ShowVersion, std::nullopt};
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
        return {Action::ShowHelp, std::nullopt};
    // The name after `--` is taken unchecked, so `-- -x.wav` opens a file that the next test would
    // refuse for its dash.
    if (arguments.size() == 2 && arguments[0] == "--")
        return {Action::Run, arguments[1]};
    if (arguments.size() == 1 && !arguments[0].empty() && !arguments[0].starts_with('-'))
        return {Action::Run, arguments[0]};
    return {Action::ShowUsageError, std::nullopt};
}

} // namespace sonavik
