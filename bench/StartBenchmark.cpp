// SPDX-License-Identifier: GPL-3.0-or-later
// Times the start of `sonavik-cli list` of a 16-byte file, from a cold page
// cache (dropped before every run, as root) and warm, against an older build
// of the program, in turns in the same run, and prints the ratios.
//   start_benchmark --cli PATH --base-cli PATH
#include "bench/BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace sonavik::bench;

constexpr int kTurns = 15;

// Runs the program with `args`, its output to /dev/null, without a shell,
// whose own start would weigh on both alike.
bool run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // A list that finds no voice ends with 0 too.
    return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Times {
    std::vector<double> now, base;
};

void print(const char* title, const Times& times)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < times.now.size(); ++i)
        ratios.push_back(times.now[i] / times.base[i]);
    std::printf("%s: this build %.1f ms, base %.1f ms, ratio %.2f (turns %.2f to %.2f)\n", title,
                median(times.now) * 1000, median(times.base) * 1000, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

} // namespace

int main(int argc, char** argv)
{
    std::string cli, baseCli;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cli") == 0)
            cli = argv[i + 1];
        else if (std::strcmp(argv[i], "--base-cli") == 0)
            baseCli = argv[i + 1];
    }
    if (cli.empty() || baseCli.empty()) {
        std::fputs("usage: start_benchmark --cli PATH --base-cli PATH\n", stderr);
        return 2;
    }
    const BenchFolder folder(1, argv, "sonavik-start-benchmark");
    const std::string tiny = folder.path() / "tiny.arc";
    // A voice's first 16 bytes, and no more: the list finds nothing in it.
    static constexpr char kStart[] = "RIFF\x08\x00\x00\x00WAVEfmt ";
    std::ofstream(tiny, std::ios::binary).write(kStart, sizeof kStart - 1);
    const bool cold = ::geteuid() == 0 && dropPageCache();
    Times coldTimes, warmTimes;
    for (int turn = 0; turn < kTurns; ++turn) {
        // Each first in turn, so that a slow moment of the machine weighs on both alike.
        for (int k = 0; k < 2; ++k) {
            const bool base = (turn + k) % 2 == 1;
            const std::string& program = base ? baseCli : cli;
            if (cold) {
                dropPageCache();
                const double seconds = secondsOf([&] { return run({program, "list", tiny}); });
                (base ? coldTimes.base : coldTimes.now).push_back(seconds);
            }
            const double seconds = secondsOf([&] { return run({program, "list", tiny}); });
            (base ? warmTimes.base : warmTimes.now).push_back(seconds);
            if (seconds < 0) {
                std::fprintf(stderr, "start_benchmark: %s list failed\n", program.c_str());
                return 1;
            }
        }
    }
    std::printf("sonavik-cli list of a 16-byte file, median of %d\n", kTurns);
    if (cold)
        print("cold", coldTimes);
    else
        std::puts("cold: skipped, dropping the page cache needs root");
    print("warm", warmTimes);
    return 0;
}
