// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandArguments.h"
#include "cli/ExtractCommand.h"
#include "cli/ListCommand.h"
#include "cli/OutputCheck.h"
#include "cli/PlayCommand.h"
#include "platform/file/RemovedOnSignal.h"
#include "platform/file/StandardDescriptors.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reads the command line of sonavik-cli and hands each command to the code that does the work.
// main prepares the descriptors and signals, then runCommand picks list, play or extract by the
// first word. The wrapper for that command checks the words after it and calls the function of the
// same name in namespace sonavik. Arguments that do not fit end in usageError, which prints this
// text on stderr, while --help prints it on stdout. The status that comes back passes through
// checkOutput before main returns it.
constexpr char kUsage[] = "usage: sonavik-cli list [--long | --json] [--wide] FILE\n"
                          "       sonavik-cli play [--wide] [--start TIME] FILE NUMBER\n"
                          "       sonavik-cli extract [--wide] FILE DIR [FIRST [LAST]]\n"
                          "       sonavik-cli extract [--wide] --decode | --decode=wav | --decode=flac\n"
                          "                           [--bits=16 | --bits=24 | --bits=32f] FILE DIR [FIRST [LAST]]\n"
                          "       sonavik-cli --help | --version\n";

// The signals that end a process by default and that another program, a
// terminal or a closed pipe may send.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2};

// A save's hidden file is removed before any of them ends the program.
void removeHeldFilesOnEndingSignals()
{
    // The empty braces also zero sa_flags, so no option such as SA_RESTART is set. A signal has
    // one handler at a time: if makePlayFolder runs later, its handler replaces this one for
    // SIGINT, SIGTERM and SIGHUP.
    struct sigaction action {};
    action.sa_handler = sonavik::removeHeldFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals)
        ::sigaction(signal, &action, nullptr);
}

// Begins with a line break because --help prints it straight after kUsage, which leaves an empty
// line between the two.
constexpr char kHelp[] = "\n"
                         "Finds every RIFF WAVE file (voice) inside FILE. Voices are numbered from 1\n"
                         "in file order, as in the Sonavik window, but the commands have no limit of\n"
                         "65536 voices.\n"
                         "\n"
                         "  list      one line per voice: number, start and length in bytes\n"
                         "  play      plays voice NUMBER to its end, read in place from FILE\n"
                         "            (from TIME on with --start)\n"
                         "  extract   saves all voices, voice FIRST, or FIRST to LAST, into DIR\n"
                         "            as 00001.wav, 00002.wav, ... (past 99999: 100000.wav, ...)\n"
                         "            byte for byte as found\n"
                         "\n"
                         "  --long    list also the encoding, rate, channels, bits, frames,\n"
                         "            duration, and \"yes\" or why Sonavik cannot play the voice\n"
                         "  --json    list as one JSON document, written as the scan goes\n"
                         "  --wide    also find voices whose fmt chunk follows other chunks (JUNK,\n"
                         "            bext, LIST); their numbers then differ from the window's\n"
                         "  --start   where play starts: seconds (12.5) or minutes and seconds\n"
                         "            (1:02.5)\n"
                         "  --decode  extract decodes each voice and saves it as a plain PCM or\n"
                         "            float WAVE; =flac saves 00001.flac, ... (at most 24 bits).\n"
                         "            PCM and float voices keep their own samples; the others\n"
                         "            become 16-bit PCM\n"
                         "  --bits    24 or 32f: decoded voices become 24-bit PCM or 32-bit float\n"
                         "  --help    shows this text\n"
                         "  --version shows the version\n";

// Returns the status as well as printing, so that a caller can end with it in one statement.
int usageError()
{
    std::fputs(kUsage, stderr);
    return sonavik::kUsageError;
}

std::optional<sonavik::ListOptions> listOptions(const std::set<std::string>& options)
{
    // Both words choose the one output format, so together they are refused; runList turns the
    // empty result into a usage error.
    if (options.contains("--long") && options.contains("--json"))
        return std::nullopt;
    sonavik::ListOptions list;
    list.format = options.contains("--long") ? sonavik::ListFormat::Long
        : options.contains("--json")         ? sonavik::ListFormat::Json
                                             : sonavik::ListFormat::Plain;
    list.wide = options.contains("--wide");
    return list;
}

int runList(const std::vector<std::string>& words)
{
    const auto arguments = sonavik::splitArguments(words, {"--long", "--json", "--wide"});
    // Stays empty when the arguments could not be split, so the test below covers both failures
    // and reads the operands only when there are some.
    const auto options = arguments ? listOptions(arguments->options) : std::nullopt;
    if (!options || arguments->operands.size() != 1)
        return usageError();
    return sonavik::runList(arguments->operands[0], *options);
}

int runPlay(std::vector<std::string> words)
{
    // Has to come before splitArguments, which is told of --wide only and would otherwise meet
    // --start among the words.
    const sonavik::ValueOption start = sonavik::takeValueOption(words, "--start");
    const auto arguments = sonavik::splitArguments(words, {"--wide"});
    if (!start.valid || !arguments || arguments->operands.size() != 2)
        return usageError();
    const std::vector<std::string>& operands = arguments->operands;
    sonavik::PlayOptions options;
    options.wide = arguments->options.contains("--wide");
    options.start = start.value;
    // The number and the start time go on as typed; up to here only the count of operands and the
    // form of the options were checked.
    return sonavik::runPlay(operands[0], operands[1], options);
}

int runExtract(const std::vector<std::string>& words)
{
    const auto arguments = sonavik::splitArguments(words, sonavik::extractOptionWords());
    const auto options = arguments ? sonavik::extractOptions(arguments->options) : std::nullopt;
    // FILE and DIR are required, FIRST and LAST are optional, hence two to four operands.
    if (!options || arguments->operands.size() < 2 || arguments->operands.size() > 4)
        return usageError();
    const std::vector<std::string>& operands = arguments->operands;
    // The braces collect what follows FILE and DIR: nothing for all voices, {"3"} for one voice,
    // {"3", "7"} for a range.
    const int status = sonavik::runExtract(operands[0], operands[1], {operands.begin() + 2, operands.end()},
                                           options->wide, options->decode);
    // The command may itself find its arguments wrong, and its kUsageError then brings up the
    // usage text too.
    return status == sonavik::kUsageError ? usageError() : status;
}

int runCommand(const std::vector<std::string>& args)
{
    // Counts only when it is the sole word: "--help list" matches no command below and ends in
    // usageError.
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("sonavik-cli %s\n", SONAVIK_VERSION);
        return 0;
    }
    // An empty list is copied as it is, because begin() + 1 would lie past its end. The commands
    // get the words without their own name.
    const std::vector<std::string> words = args.empty() ? args : std::vector<std::string>(args.begin() + 1, args.end());
    if (!args.empty() && args[0] == "list")
        return runList(words);
    if (!args.empty() && args[0] == "play")
        return runPlay(words);
    if (!args.empty() && args[0] == "extract")
        return runExtract(words);
    // Reached without any words and with a first word that names no command.
    return usageError();
}

} // namespace

int main(int argc, char** argv)
{
    // Runs before anything here opens a file or prints. POSIX gives a newly opened file the lowest
    // free descriptor, so if stderr were closed, a file could take its place and receive the
    // messages.
    if (!sonavik::openStandardDescriptors())
        return 1;
    // Past a file-size limit a write then fails and is reported like a full
    // disk, instead of the signal ending the program half way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Set up before runCommand, so that the handlers stand before a command can begin to save.
    removeHeldFilesOnEndingSignals();
    // Leaves out argv[0], the program's own name, so that args[0] in runCommand is the command.
    return sonavik::checkOutput(runCommand(std::vector<std::string>(argv + 1, argv + argc)));
}
