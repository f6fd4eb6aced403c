#include "cli/ListCommand.h"
#include "cli/PlayCommand.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void printUsage()
{
    std::fputs("usage: sonavik-cli list FILE\n"
               "       sonavik-cli play FILE NUMBER\n",
               stderr);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version")
        return std::printf("sonavik-cli %s\n", SONAVIK_VERSION) > 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (args.size() == 2 && args[0] == "list")
        return sonavik::runList(args[1]);
    if (args.size() == 3 && args[0] == "play")
        return sonavik::runPlay(args[1], args[2]);
    printUsage();
    return 2;
}
