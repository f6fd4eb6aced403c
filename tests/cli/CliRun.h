// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sonavik::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The command as exec takes it; it points into `command`.
inline std::vector<char*> argvOf(std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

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
    const std::vector<char*> argv = argvOf(command);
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

// The peak resident memory in KiB of the built sonavik-cli run with `args`,
// its output thrown away; -1 when it does not end with status `exitCode`.
// A child's peak counts the memory of the process it was forked from, so a
// small shell forks it and ends at once; this process takes it over as its
// subreaper and reads its peak when it ends. AddressSanitizer keeps freed
// memory for a while; it is told to keep none, so that only what the program
// holds counts.
inline long peakMemoryOfCli(const std::vector<std::string>& args, int exitCode = 0)
{
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string previous = sanitizer ? sanitizer : "";
    ::setenv("ASAN_OPTIONS", (previous + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::vector<std::string> command = {"/bin/sh", "-c", "\"$0\" \"$@\" >/dev/null 2>&1 &", SONAVIK_CLI};
    command.insert(command.end(), args.begin(), args.end());
    const std::vector<char*> argv = argvOf(command);
    pid_t shell = -1;
    int status = 0;
    if (posix_spawn(&shell, argv[0], nullptr, nullptr, argv.data(), environ) == 0)
        ::waitpid(shell, &status, 0);
    rusage usage{};
    const bool ended =
        shell > 0 && ::wait4(-1, &status, 0, &usage) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == exitCode;
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    if (sanitizer)
        ::setenv("ASAN_OPTIONS", previous.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    return ended ? usage.ru_maxrss : -1;
}

// Runs the built sonavik-cli with its errors going to a terminal: `err` is what
// the terminal showed, `out` what went to standard output.
inline CliRun runCliOnTerminal(const std::vector<std::string>& args)
{
    TempDir dir;
    const std::string outPath = dir.path("out");
    std::vector<std::string> command = {SONAVIK_CLI};
    command.insert(command.end(), args.begin(), args.end());
    const std::vector<char*> argv = argvOf(command);

    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    CliRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWholeFile(outPath);
    return run;
}

} // namespace sonavik::test
