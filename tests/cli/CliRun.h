#pragma once

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace sonavik::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts the built sonavik-cli with `args`, its output and errors going to the
// files named; returns its process id, or -1.
inline pid_t startCli(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> command = {SONAVIK_CLI};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs the built sonavik-cli with `args`, its output and errors caught in files
// (the output in `outPath` when one is given).
inline CliRun runCli(const std::vector<std::string>& args, const std::string& outPath = {})
{
    TempDir dir;
    const std::string errPath = dir.path("err");
    const std::string out = outPath.empty() ? dir.path("out") : outPath;
    CliRun run;
    int status = 0;
    const pid_t pid = startCli(args, out, errPath);
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    if (outPath.empty())
        run.out = readWholeFile(out);
    run.err = readWholeFile(errPath);
    return run;
}

} // namespace sonavik::test
