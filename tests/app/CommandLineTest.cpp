// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using sonavik::CommandLine;
using Action = CommandLine::Action;

// Passes argument lists, without the program's own name, through parseCommandLine and compares the
// action and file that come back. A file is expected only beside Run; a usage error carries none
// even when the arguments named one.
TEST(CommandLineTest, ReadsTheActionAndTheFile)
{
    // "-odd.arc" alone is taken for an unknown option, yet after "--" it is the file; bytes that
    // are not UTF-8 must come back unchanged.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        Action action;
        std::optional<std::string> file;
    } cases[] = {
        {"Nothing", {}, Action::Run, std::nullopt},
        {"File", {"/home/a/voice.arc"}, Action::Run, "/home/a/voice.arc"},
        {"FileNotUtf8", {"\x83\x5c\x83\x69.arc"}, Action::Run, "\x83\x5c\x83\x69.arc"},
        {"FileAfterDashes", {"--", "-odd.arc"}, Action::Run, "-odd.arc"},
        {"Version", {"--version"}, Action::ShowVersion, std::nullopt},
        {"Help", {"--help"}, Action::ShowHelp, std::nullopt},
        {"ShortHelp", {"-h"}, Action::ShowHelp, std::nullopt},
        {"UnknownOption", {"-odd.arc"}, Action::ShowUsageError, std::nullopt},
        {"TwoFiles", {"a.arc", "b.arc"}, Action::ShowUsageError, std::nullopt},
        {"VersionAndFile", {"--version", "a.arc"}, Action::ShowUsageError, std::nullopt},
        {"EmptyName", {""}, Action::ShowUsageError, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = sonavik::parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
    }
}

} // namespace
