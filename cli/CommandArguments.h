// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sonavik {

// A command's words split into its options ("--wide") and the rest, in order.
// Options may stand anywhere after the command; after "--" every word is one
// of the rest, so that a file named "--wide" can be given.
struct CommandArguments {
    std::set<std::string> options;
    std::vector<std::string> operands;
};

// Nothing when a word is an option not among `known` or is given twice.
std::optional<CommandArguments> splitArguments(const std::vector<std::string>& words,
                                               const std::set<std::string>& known);

} // namespace sonavik
