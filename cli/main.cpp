#include "cli/ListCommand.h"
#include "cli/OutputCheck.h"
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

int runCommand(const std::vector<std::string>& args)
{
    if (args.size() == 2 && args[0] == "list")
        return sonavik::runList(args[1]);
    if (args.size() == 3 && args[0] == "play")
        return sonavik::runPlay(args[1], args[2]);
    printUsage();
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    return sonavik::checkOutput(runCommand(std::vector<std::string>(argv + 1, argv + argc)));
}
