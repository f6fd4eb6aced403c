// SPDX-License-Identifier: GPL-3.0-or-later
// Names that would drive a terminal, and standard streams that are closed.
#include "cli/QuotedName.h"
#include "tests/cli/CliRun.h"
#include "tests/support/WaveFixture.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sonavik {
namespace {

using namespace test;

// Checks how file names are quoted for a terminal, then that the CLI's messages carry names in
// that form, and last that output meant for closed standard streams does not end up in another
// file. The first test calls quotedName directly on a table of names. The second runs the CLI with
// one hostile name in many roles and searches both output streams for raw control bytes. The third
// forks the CLI itself, because the descriptors must be closed in the child just before the exec.
TEST(QuotedNameTest, QuotesAsGnuLsDoes)
{
    // Each as `ls --quoting-style=shell-escape` prints it in a UTF-8 locale.
    const struct {
        const char* name;
        std::string raw;
        const char* quoted;
    } cases[] = {
        {"Plain", "set.arc", "set.arc"},
        {"Empty", "", "''"},
        {"Space", "a b", "'a b'"},
        {"Newline", "a\nb", "'a'$'\\n''b'"},
        {"OnlyAControl", "\t", "''$'\\t'"},
        {"TerminalEscape", "\x1b[31mred", "''$'\\033''[31mred'"},
        {"Delete", "a\x7f", "'a'$'\\177'"},
        {"SingleQuote", "it's", "\"it's\""},
        {"SingleQuoteAndDollar", "it's$", "'it'\\''s$'"},
        {"Dollar", "a$b", "'a$b'"},
        {"Backslash", "a\\b", "'a\\b'"},
        {"TildeFirst", "~home", "'~home'"},
        {"TildeLater", "x~", "x~"},
        {"HashFirst", "#a", "'#a'"},
        {"HashLater", "a#", "a#"},
        {"Harmless", "-x+@%a,b:{c}", "-x+@%a,b:{c}"},
        {"Utf8", "\xc3\xa9.arc", "\xc3\xa9.arc"},
        {"NotUtf8", "\xff", "''$'\\377'"},
        {"C1Control", "\xc2\x85", "''$'\\302\\205'"},
        {"OverlongUtf8", "\xc0\xaf", "''$'\\300\\257'"},
        {"CutUtf8", "a\xe3\x81", "'a'$'\\343\\201'"},
    };
    // Control bytes leave the plain quotes for a $'...' group: a, newline, b gives 'a', then
    // $'\n', then 'b'. A name that starts with such a byte therefore opens with an empty ''.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quotedName(c.raw), c.quoted);
    }
    // The second argument forces quotes on a name that would otherwise stay bare.
    EXPECT_EQ(quotedName("x", true), "'x'") << "as shell-escape-always";
}

// A name for every kind of file the commands may name: a terminal escape, a
// bell, a carriage return that would hide the line and a newline.
const std::string kHostile = "\x1b]0;owned\x07\r\x1b[2Kset\n";
// Neighbouring controls share one $'...' group, as the bell, carriage return and escape do here.
const std::string kHostileQuoted = "''$'\\033'']0;owned'$'\\a\\r\\033''[2Kset'$'\\n'";

TEST(HostileNameTest, EveryMessageShowsTheNameEscaped)
{
    TempDir dir;
    const std::string folder = dir.path(kHostile);
    std::filesystem::create_directory(folder);
    const std::string empty = dir.write("empty" + kHostile, "");
    const std::string set = dir.write("set" + kHostile, wave(100));
    const std::string fifo = dir.path("fifo" + kHostile);
    // A plain blocking open of a FIFO for reading waits for a writer, and there is none here, so
    // the command has to refuse it without hanging.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"CannotOpen", {"list", dir.path("gone" + kHostile)}, "cannot open " + quotedName(dir.path("gone" + kHostile))},
        {"NotARegularFile", {"list", fifo}, quotedName(fifo) + " is not a regular file"},
        {"AFolder", {"list", folder}, quotedName(folder) + " is not a regular file"},
        {"HoldsNoVoices", {"extract", empty, dir.path("")}, quotedName(empty) + " holds no voices"},
        {"CannotSave", {"extract", set, folder + "/missing"}, "as " + quotedName(folder + "/missing/00001.wav")},
        {"PlayPastTheLast", {"play", set, "2"}, quotedName(set) + " holds 1 voices, not 2"},
        {"NotAVoiceNumber", {"play", set, kHostile}, quotedName(kHostile, true) + " is not a voice number"},
        {"NotAnExtractNumber", {"extract", set, folder, kHostile}, quotedName(kHostile, true) + " is not a voice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The leading '' appears only when the name starts the quoted text. After a folder or a
        // prefix such as "set" it is gone, so the search skips those two characters.
        EXPECT_NE(run.err.find(kHostileQuoted.substr(2)), std::string::npos) << run.err;
        // Newline is not searched for, since ordinary messages end with one.
        for (const std::string& stream : {run.out, run.err})
            EXPECT_EQ(stream.find_first_of("\x1b\x07\r"), std::string::npos) << stream;
    }
}

// The commands with every standard descriptor closed; what a command would
// write there must not land in a file it opens itself, such as SDL's
// disk-audio output.
TEST(ClosedStreamsTest, NothingMeantForThemLandsInAnotherFile)
{
    TempDir dir;
    const std::string set = dir.write("set.arc", pcmWave(800) + junk(20));
    const std::string audio = dir.path("audio.raw");
    const std::vector<std::vector<std::string>> commands = {
        {"play", set, "1"}, {"list", set}, {"extract", set, dir.path("")}, {"list", dir.path("gone.arc")}};
    // An open takes the lowest free descriptor. With 2 closed, or all three, a file the command
    // opens itself could become its stdout or stderr.
    const std::vector<std::vector<int>> closedSets = {{2}, {0, 1, 2}};
    for (const auto& closed : closedSets)
        for (const auto& args : commands) {
            SCOPED_TRACE(args[0] + " with " + std::to_string(closed.size()) + " closed");
            // Clears the audio of the round before, so that what is read below comes from this
            // command.
            std::filesystem::remove(audio);
            std::vector<std::string> command = {SONAVIK_CLI};
            command.insert(command.end(), args.begin(), args.end());
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::setenv("SDL_AUDIODRIVER", "disk", 1);
                ::setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
                ::setenv("SDL_DISKAUDIODELAY", "0", 1);
                ::setenv("TMPDIR", dir.path("").c_str(), 1);
                // Closed only in the child and last before the exec, so the test's own streams
                // stay open. If the exec fails, _exit ends the child without flushing the buffers
                // copied from the test, and 127 fails the status check.
                for (const int fd : closed)
                    ::close(fd);
                ::execv(command[0].c_str(), argvOf(command).data());
                ::_exit(127);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), args[1].ends_with("gone.arc") ? 1 : 0);
            // Samples alone should hold none of these words; finding one means that message text
            // went into the audio file.
            const std::string played = readWholeFile(audio);
            for (const char* text : {"voice", "sonavik-cli", "saving"})
                EXPECT_EQ(played.find(text), std::string::npos) << text;
        }
    // Shows that extract did its work with the streams closed and did not merely exit with 0.
    EXPECT_TRUE(std::filesystem::exists(dir.path("00001.wav")));
}

} // namespace
} // namespace sonavik
