// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExtractCommand.h"
#include "cli/ListCommand.h"
#include "cli/OutputCheck.h"
#include "cli/PlayCommand.h"
#include "platform/file/RemovedOnSignal.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[] = "usage: sonavik-cli list FILE\n"
                          "       sonavik-cli play FILE NUMBER\n"
                          "       sonavik-cli extract FILE DIR [FIRST [LAST]]\n"
                          "       sonavik-cli --help | --version\n";

// The signals that end a process by default and that another program, a
// terminal or a closed pipe may send.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2};

// A save's hidden file is removed before any of them ends the program.
void removeHeldFilesOnEndingSignals()
{
    struct sigaction action {};
    action.sa_handler = sonavik::removeHeldFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals)
        ::sigaction(signal, &action, nullptr);
}

int runCommand(const std::vector<std::string>& args)
{
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("sonavik-cli %s\n", SONAVIK_VERSION);
        return 0;
    }
    if (args.size() == 2 && args[0] == "list")
        return sonavik::runList(args[1]);
    if (args.size() == 3 && args[0] == "play")
        return sonavik::runPlay(args[1], args[2]);
    if (args.size() >= 3 && args.size() <= 5 && args[0] == "extract")
        return sonavik::runExtract(args[1], args[2], {args.begin() + 3, args.end()});
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails and is reported like a full
    // disk, instead of the signal ending the program half way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    removeHeldFilesOnEndingSignals();
    return sonavik::checkOutput(runCommand(std::vector<std::string>(argv + 1, argv + argc)));
}
