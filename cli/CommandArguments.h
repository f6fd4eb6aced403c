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

// An option that takes a value, found before any "--" and taken out of the words.
struct ValueOption {
    bool valid = true; // false when it lacks its value or is given twice
    std::optional<std::string> value;
};

// Takes `option` ("--start") out of `words` with its value, given as the next
// word ("--start 12.5") or after an equals sign ("--start=12.5").
ValueOption takeValueOption(std::vector<std::string>& words, const std::string& option);

} // namespace sonavik
