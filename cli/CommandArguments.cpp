// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandArguments.h"

namespace sonavik {

// Sorts command words into options and operands, and takes valued options out of the word list.
// takeValueOption has to run first: splitArguments refuses "--start" unless `known` lists it, and
// would file its value as an operand.
std::optional<CommandArguments> splitArguments(const std::vector<std::string>& words,
                                               const std::set<std::string>& known)
{
    CommandArguments arguments;
    bool optionsEnded = false;
    for (const std::string& word : words) {
        // Only the first "--" is dropped; a later one is an operand, as is "-x".
        if (optionsEnded || !word.starts_with("--")) {
            arguments.operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (!known.contains(word) || !arguments.options.insert(word).second) {
            return std::nullopt;
        }
    }
    return arguments;
}

ValueOption takeValueOption(std::vector<std::string>& words, const std::string& option)
{
    ValueOption taken;
    const std::string joined = option + "=";
    for (std::size_t i = 0; i < words.size() && words[i] != "--";) {
        const bool separate = words[i] == option;
        if (!separate && !words[i].starts_with(joined)) {
            ++i;
            continue;
        }
        // "--start=" passes with an empty value, while a final "--start" fails.
        if (taken.value || (separate && i + 1 == words.size()))
            return {false, std::nullopt};
        taken.value = separate ? words[i + 1] : words[i].substr(joined.size());
        // `i` stays put because the next word slides into its place; scanning on finds a repeated
        // option.
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                    words.begin() + static_cast<std::ptrdiff_t>(i + (separate ? 2 : 1)));
    }
    return taken;
}

} // namespace sonavik
