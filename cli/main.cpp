// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExtractCommand.h"
#include "cli/ListCommand.h"
#include "cli/OutputCheck.h"
#include "cli/PlayCommand.h"
#include "platform/file/StandardDescriptors.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[] = "usage: sonavik-cli list FILE\n"
                          "       sonavik-cli play FILE NUMBER\n"
                          "       sonavik-cli extract FILE DIR [FIRST [LAST]]\n"
                          "       sonavik-cli --help | --version\n";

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
    if (!sonavik::openStandardDescriptors())
        return 1;
    // Past a file-size limit a write then fails and is reported like a full
    // disk, instead of the signal ending the program half way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    return sonavik::checkOutput(runCommand(std::vector<std::string>(argv + 1, argv + argc)));
}
