// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandArguments.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>

namespace sonavik {
namespace {

// Checks how sonavik-cli's words are split into options and operands, first by calling
// splitArguments directly and then by running the built program on command lines it must refuse.
// The split is told which options it may accept; an unlisted one such as "--fast", or a listed one
// given twice, yields no result.
TEST(CommandArgumentsTest, OptionsStandAnywhereUntilADoubleDash)
{
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::optional<CommandArguments> split;
    } kCases[] = {
        {"NoOptions", {"set.arc", "3"}, CommandArguments{{}, {"set.arc", "3"}}},
        {"OptionFirst", {"--wide", "set.arc"}, CommandArguments{{"--wide"}, {"set.arc"}}},
        {"OptionLast", {"set.arc", "--json"}, CommandArguments{{"--json"}, {"set.arc"}}},
        {"DoubleDashEndsOptions", {"--wide", "--", "--json"}, CommandArguments{{"--wide"}, {"--json"}}},
        {"UnknownOption", {"--fast", "set.arc"}, std::nullopt},
        {"OptionTwice", {"--wide", "set.arc", "--wide"}, std::nullopt},
        {"SingleDashIsAnOperand", {"-", "-x"}, CommandArguments{{}, {"-", "-x"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::optional<CommandArguments> split = splitArguments(c.words, {"--wide", "--json"});
        // Ends the test on a mismatch, so that c.split is known to hold a value when it is
        // dereferenced below.
        ASSERT_EQ(split.has_value(), c.split.has_value());
        if (split) {
            EXPECT_EQ(split->options, c.split->options);
            EXPECT_EQ(split->operands, c.split->operands);
        }
    }
}

TEST(CommandArgumentsTest, AWrongCommandLineIsAUsageError)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"list", "--long", "--json", "set.arc"},
                                               {"list", "--wide"},
                                               {"play", "--long", "set.arc", "1"},
                                               {"extract", "set.arc"},
                                               {"list", "a", "b"}}) {
        // Reads the second word to name the case, so a list added here needs at least two words.
        SCOPED_TRACE(args[1]);
        const test::CliRun run = test::runCli(args);
        EXPECT_EQ(run.exitCode, 2);
        // Position 0 means the usage text opens the error output.
        EXPECT_EQ(run.err.find("usage: sonavik-cli"), 0U) << run.err;
    }
}

} // namespace
} // namespace sonavik
