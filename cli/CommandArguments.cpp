// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandArguments.h"

namespace sonavik {

// Sorts the words in one pass, operands keeping their order, and gives up at the first unknown or
// repeated option; a single-dash word such as "-w" is an operand.
std::optional<CommandArguments> splitArguments(const std::vector<std::string>& words,
                                               const std::set<std::string>& known)
{
    CommandArguments arguments;
    bool optionsEnded = false;
    for (const std::string& word : words) {
        if (optionsEnded || !word.starts_with("--")) {
            arguments.operands.push_back(word);
        } else if (word == "--") {
            // This first "--" is dropped; a second one becomes an operand.
            optionsEnded = true;
        } else if (!known.contains(word) || !arguments.options.insert(word).second) {
            return std::nullopt;
        }
    }
    return arguments;
}

} // namespace sonavik
