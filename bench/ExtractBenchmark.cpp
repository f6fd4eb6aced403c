// SPDX-License-Identifier: GPL-3.0-or-later
// Times `sonavik-cli extract` of a 1 GiB set of 1,000 voices, whole processes,
// into a fresh folder and over the files of an earlier extract, against
// `cp -r` of the same files into a fresh folder and over them, in turns in
// the same run, and prints each ratio to cp. With --base-cli, an older build
// of the program takes its turns too.
//   extract_benchmark --cli PATH [--base-cli PATH] [DIR]
// DIR keeps the generated set for the next run.
#include "bench/CopyBench.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

constexpr int kTurns = 5;

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Seconds of `command`, with what earlier runs left dirty written out first
// and, for a fresh run, the folder emptied.
double timed(const std::string& command, const std::string& folder, bool fresh)
{
    if (fresh) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ::sync();
    return secondsOf([&] { return run(command); });
}

struct Contender {
    std::string name;
    std::string command; // with FOLDER where the output goes
    std::vector<double> fresh, over;
};

std::string withFolder(std::string command, const std::string& folder)
{
    return command.replace(command.find("FOLDER"), 6, folder);
}

void print(const char* title, const std::vector<Contender>& contenders, bool fresh)
{
    std::printf("%s:\n", title);
    const std::vector<double>& base = fresh ? contenders[0].fresh : contenders[0].over;
    for (const Contender& c : contenders) {
        const std::vector<double>& times = fresh ? c.fresh : c.over;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < times.size(); ++i)
            ratios.push_back(times[i] / base[i]);
        std::printf("  %-28s median %6.3f s, to cp -r %.2f (turns %.2f to %.2f)\n", c.name.c_str(), median(times),
                    median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> folderArgs = {argv[0]};
    std::string cli, baseCli;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cli") == 0 && i + 1 < argc)
            cli = argv[++i];
        else if (std::strcmp(argv[i], "--base-cli") == 0 && i + 1 < argc)
            baseCli = argv[++i];
        else
            folderArgs.push_back(argv[i]);
    }
    if (cli.empty()) {
        std::fputs("usage: extract_benchmark --cli PATH [--base-cli PATH] [DIR]\n", stderr);
        return 2;
    }
    const BenchFolder folder(static_cast<int>(folderArgs.size()), folderArgs.data(), "sonavik-extract-benchmark");
    const std::filesystem::path& dir = folder.path();
    const std::string setPath = dir / "extract.arc", source = dir / "source", out = dir / "out";
    std::error_code error;
    if (std::filesystem::file_size(setPath, error) != kSetSize && !writeSet(setPath, kSetSize, voiceRanges())) {
        std::fprintf(stderr, "extract_benchmark: cannot write %s\n", setPath.c_str());
        return 1;
    }
    // The files cp copies: the voices as an extract saves them.
    std::filesystem::remove_all(source);
    std::filesystem::create_directories(source);
    if (!run(cli + " extract " + setPath + " " + source)) {
        std::fputs("extract_benchmark: the first extract failed\n", stderr);
        return 1;
    }
    std::vector<Contender> contenders = {{"cp -r", "cp -r " + source + "/. FOLDER", {}, {}},
                                         {"sonavik-cli extract", cli + " extract " + setPath + " FOLDER", {}, {}}};
    if (!baseCli.empty())
        contenders.push_back({"sonavik-cli extract (base)", baseCli + " extract " + setPath + " FOLDER", {}, {}});
    for (int turn = 0; turn < kTurns; ++turn) {
        // Each in turn first, so that a slow moment of the machine weighs on all alike.
        for (std::size_t k = 0; k < contenders.size(); ++k) {
            Contender& c = contenders[(k + static_cast<std::size_t>(turn)) % contenders.size()];
            const std::string command = withFolder(c.command, out);
            c.fresh.push_back(timed(command, out, true));
            c.over.push_back(timed(command, out, false));
            if (c.fresh.back() < 0 || c.over.back() < 0 ||
                !run("cmp -s " + source + "/00500.wav " + out + "/00500.wav")) {
                std::fprintf(stderr, "extract_benchmark: %s failed\n", c.name.c_str());
                return 1;
            }
        }
    }
    std::filesystem::remove_all(out);
    std::filesystem::remove_all(source);
    std::printf("%u voices of %u bytes, %d turns, whole processes\n", kVoices, voiceRanges()[0].length, kTurns);
    print("into a fresh folder", contenders, true);
    print("over the files of an earlier run", contenders, false);
    return 0;
}
