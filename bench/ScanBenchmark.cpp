// SPDX-License-Identifier: GPL-3.0-or-later
// Times the voice scan against a bare read of the same file in the same
// windows, on data in the page cache, and the memory of `sonavik-cli list`.
//   scan_benchmark [--cli PATH-OF-SONAVIK-CLI] [DIR]
// DIR keeps the generated files for the next run; without it they go to a
// temporary folder that is removed at the end.
#include "bench/BenchSupport.h"
#include "platform/file/FileHandle.h"
#include "voiceset/Scanner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace sonavik;

constexpr std::int64_t kGiB = 1ll << 30;
constexpr int kRepetitions = 7;

std::string riffHeader(std::uint32_t voiceLength)
{
    std::string header = "RIFF";
    for (int i = 0; i < 4; ++i)
        header += static_cast<char>(((voiceLength - 8) >> (8 * i)) & 0xFF);
    return header + "WAVEfmt ";
}

struct Voice {
    std::int64_t start;
    std::uint32_t length;
};

// Writes `size` bytes from `fill` (called per 1 MiB block with its offset), then the voices' headers.
bool writeFile(const std::string& path, std::int64_t size,
               const std::function<void(std::vector<char>&, std::int64_t)>& fill, const std::vector<Voice>& voices)
{
    FileResult<FileHandle> file = FileHandle::createAlwaysForReadWrite(path);
    if (!file)
        return false;
    std::vector<char> block(1 << 20);
    for (std::int64_t at = 0; at < size; at += static_cast<std::int64_t>(block.size())) {
        fill(block, at);
        if (!file->write(block.data(), block.size()))
            return false;
    }
    for (const Voice& voice : voices) {
        const std::string header = riffHeader(voice.length);
        if (!file->seek(voice.start, SeekFrom::Begin) || !file->write(header.data(), header.size()))
            return false;
    }
    return true;
}

// 1 GiB of xorshift bytes with a few hundred voices of 1 to 64 KiB at random places.
bool writeRandomFile(const std::string& path)
{
    bench::XorShift next;
    std::vector<Voice> voices;
    for (std::int64_t at = 0; voices.size() < 300;) {
        at += static_cast<std::int64_t>(next() % (kGiB / 400));
        voices.push_back({at, static_cast<std::uint32_t>(1024 + next() % (63 * 1024))});
        at += voices.back().length;
    }
    const auto fill = [&next](std::vector<char>& block, std::int64_t) {
        for (std::size_t i = 0; i < block.size(); i += 8) {
            const std::uint64_t word = next();
            std::copy_n(reinterpret_cast<const char*>(&word), 8, block.data() + i);
        }
    };
    return writeFile(path, kGiB, fill, voices);
}

// 1 GiB of 1 MiB voices back to back.
bool writeBackToBackFile(const std::string& path)
{
    std::vector<Voice> voices;
    for (std::int64_t at = 0; at < kGiB; at += 1 << 20)
        voices.push_back({at, 1u << 20});
    return writeFile(
        path, kGiB, [](std::vector<char>& block, std::int64_t) { std::fill(block.begin(), block.end(), 'x'); }, voices);
}

bool ensureFile(const std::string& path, std::int64_t size, bool (*write)(const std::string&))
{
    std::error_code error;
    if (std::filesystem::file_size(path, error) == static_cast<std::uintmax_t>(size))
        return true;
    std::printf("writing %s\n", path.c_str());
    return write(path);
}

// Seconds that one run of `work` over the file takes.
double secondsOf(const std::string& path, const std::function<void(FileHandle&)>& work)
{
    FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
    if (!file)
        return 1e30;
    return bench::secondsOf([&] {
        work(*file);
        return true;
    });
}

bool readWhole(FileHandle& file, std::vector<char>& window)
{
    const FileResult<std::size_t> read = file.read(window.data(), window.size());
    return read && *read == window.size();
}

void readWindows(FileHandle& file)
{
    std::vector<char> window(kScanWindow);
    while (readWhole(file, window)) {}
}

// The file operations the scan cannot do without: each window read, then 14 bytes back.
void readOverlappingWindows(FileHandle& file)
{
    std::vector<char> window(kScanWindow);
    while (readWhole(file, window))
        (void)file.seek(-static_cast<std::int64_t>(kScanOverlap), SeekFrom::Current);
}

void compareWithBareRead(const char* title, const std::string& path)
{
    secondsOf(path, readWindows); // brings the file into the page cache
    std::size_t hits = 0;
    const auto scan = [&hits](FileHandle& file) { hits = scanVoices(file, [](int) { return true; }).hits.size(); };
    // As the window scans: the clock asked before every window.
    const auto scanWithClock = [](FileHandle& file) {
        scanVoices(
            file, [](int) { return true; }, [] { return std::chrono::steady_clock::now(); });
    };
    // Best of each, taken in turns so that a slow moment of the machine hits all alike.
    double bare = 1e30, overlapping = 1e30, scanning = 1e30, clocked = 1e30;
    for (int i = 0; i < kRepetitions; ++i) {
        bare = std::min(bare, secondsOf(path, readWindows));
        overlapping = std::min(overlapping, secondsOf(path, readOverlappingWindows));
        scanning = std::min(scanning, secondsOf(path, scan));
        clocked = std::min(clocked, secondsOf(path, scanWithClock));
    }
    const double gigabytes = static_cast<double>(kGiB) / 1e9;
    std::printf("%s: %zu voices\n"
                "  bare read %.2f GB/s, read and seek back %.2f GB/s, scan %.2f GB/s\n"
                "  scan/bare read %.2f, scan/read and seek back %.2f\n"
                "  scan with the clock %.2f GB/s, scan with the clock/scan %.3f\n",
                title, hits, gigabytes / bare, gigabytes / overlapping, gigabytes / scanning, bare / scanning,
                overlapping / scanning, gigabytes / clocked, scanning / clocked);
}

// Peak resident memory of `cli list path`, in MiB.
double peakMemoryOfList(const std::string& cli, const std::string& path)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execl(cli.c_str(), cli.c_str(), "list", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void measureListMemory(const std::string& cli, const std::string& dir)
{
    const std::string small = dir + "/rss-small.arc", huge = dir + "/rss-4gib.arc";
    std::vector<Voice> voices;
    for (std::int64_t at = 1000; at < 4 * kGiB; at += kGiB / 3)
        voices.push_back({at, 4096});
    if (!writeFile(small, 1 << 20,
                   [](std::vector<char>& block, std::int64_t) { std::fill(block.begin(), block.end(), 0); },
                   {{0, 4096}}) ||
        !writeFile(huge, 0, {}, voices) || truncate(huge.c_str(), 4 * kGiB) != 0) {
        std::printf("cannot write the files for the memory measurement\n");
        return;
    }
    const double smallPeak = peakMemoryOfList(cli, small), hugePeak = peakMemoryOfList(cli, huge);
    if (smallPeak < 0 || hugePeak < 0)
        std::printf("%s list did not run to a successful end\n", cli.c_str());
    else
        std::printf("peak RSS of sonavik-cli list: 1 MiB file %.1f MiB, 4 GiB sparse file with %zu voices %.1f MiB\n",
                    smallPeak, voices.size(), hugePeak);
    std::filesystem::remove(small);
    std::filesystem::remove(huge);
}

} // namespace

int main(int argc, char** argv)
{
    std::string cli;
    std::vector<char*> folderArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--cli" && i + 1 < argc)
            cli = argv[++i];
        else
            folderArgs.push_back(argv[i]);
    }
    const bench::BenchFolder folder(static_cast<int>(folderArgs.size()), folderArgs.data(), "sonavik-scan-bench");
    const std::string dir = folder.path().string();
    const std::string random = dir + "/scan-random.bin", backToBack = dir + "/scan-back-to-back.bin";
    if (!ensureFile(random, kGiB, writeRandomFile) || !ensureFile(backToBack, kGiB, writeBackToBackFile)) {
        std::printf("cannot write the benchmark files in %s\n", dir.c_str());
        return 1;
    }
    compareWithBareRead("1 GiB of random bytes", random);
    compareWithBareRead("1 GiB of 1 MiB voices back to back", backToBack);
    if (!cli.empty())
        measureListMemory(cli, dir);
    return 0;
}
