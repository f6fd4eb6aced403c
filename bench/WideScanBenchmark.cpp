// SPDX-License-Identifier: GPL-3.0-or-later
// Times the scan by the wide rule against the scan by the narrow one over the
// same file, on files made to make the chunk walks long: chunk headers that
// all lead on, dense near misses, and voices behind long chains of chunks.
//   wide_scan_benchmark [DIR] [--cli PATH-OF-SONAVIK-CLI] [--also FILE]
// DIR keeps the generated files for the next run; FILE (such as the 1 GiB
// random file of scan_benchmark) is compared too.
#include "bench/BenchSupport.h"
#include "platform/file/FileHandle.h"
#include "voiceset/Scanner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

constexpr std::size_t kFileSize = 64u << 20;
constexpr int kRepetitions = 7;

std::string littleEndian32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string repeatedTo(std::size_t size, const std::function<std::string()>& unit)
{
    std::string bytes;
    bytes.reserve(size + (1 << 20));
    while (bytes.size() < size)
        bytes += unit();
    bytes.resize(size);
    return bytes;
}

// "RIFF", size 4, "WAVE" again and again: each candidate's chunk walk runs
// through the 5461 chunks of 12 bytes that begin within its 64 KiB.
std::string leadingOnUnits()
{
    const std::string unit = "RIFF" + littleEndian32(4) + "WAVE";
    return repeatedTo(kFileSize, [&] { return unit; });
}

// "RIFF", a random size, "WAVE" and a JUNK chunk of a random size below
// 64 KiB every 24 bytes: every walk leads on into the others and dies there.
std::string denseNearMisses()
{
    XorShift next;
    return repeatedTo(kFileSize, [&] {
        return "RIFF" + littleEndian32(static_cast<std::uint32_t>(next())) + "WAVEJUNK" +
            littleEndian32(static_cast<std::uint32_t>(next() % 65536));
    });
}

// Voices back to back whose fmt chunk follows 8000 empty chunks.
std::string longChains()
{
    std::string chain;
    for (int i = 0; i < 8000; ++i)
        chain += "JUNK" + littleEndian32(0);
    const std::string body = "WAVE" + chain + "fmt " + littleEndian32(16) + std::string(16, '\1') + "data" +
        littleEndian32(1024) + std::string(1024, 'd');
    const std::string voice = "RIFF" + littleEndian32(static_cast<std::uint32_t>(body.size())) + body;
    return repeatedTo(kFileSize, [&] { return voice; });
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    FileResult<FileHandle> file = FileHandle::createAlwaysForReadWrite(path);
    return file && file->write(bytes.data(), bytes.size());
}

// Seconds of one scan of the file; `hits` its count of voices.
double timeScan(const std::string& path, bool wide, std::size_t threads, std::size_t& hits)
{
    return secondsOf([&] {
        FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
        if (!file)
            return false;
        ScanOptions options;
        options.wide = wide;
        options.searchThreads = threads;
        const ScanResult result = scanVoices(
            *file, [](int) { return true; }, options);
        hits = result.found;
        return !result.readFailure;
    });
}

double timeCommand(const std::string& command)
{
    return secondsOf([&] { return std::system(command.c_str()) == 0; });
}

struct Pair {
    const char* name;
    std::function<double()> narrow;
    std::function<double()> wide;
};

// Median seconds of each run of a pair, the two taken in turns so that a slow
// moment of the machine hits both alike.
void comparePair(const Pair& pair)
{
    std::vector<double> narrow, wide;
    for (int i = 0; i < kRepetitions; ++i) {
        narrow.push_back(pair.narrow());
        wide.push_back(pair.wide());
    }
    const double narrowSeconds = median(narrow), wideSeconds = median(wide);
    std::printf("  %-30s narrow %8.2f ms  wide %8.2f ms  wide / narrow %5.2fx\n", pair.name, narrowSeconds * 1000,
                wideSeconds * 1000, wideSeconds / narrowSeconds);
    std::fflush(stdout);
}

void compare(const char* title, const std::string& path, const std::string& cli)
{
    std::size_t narrowHits = 0, wideHits = 0;
    const std::size_t threads = defaultSearchThreads();
    std::vector<Pair> pairs = {
        {"scan", [&] { return timeScan(path, false, threads, narrowHits); },
         [&] { return timeScan(path, true, threads, wideHits); }},
        {"scan read in line", [&] { return timeScan(path, false, 0, narrowHits); },
         [&] { return timeScan(path, true, 0, wideHits); }},
    };
    if (!cli.empty())
        pairs.push_back({"sonavik-cli list, whole process",
                         [&] { return timeCommand(cli + " list " + path + " > /dev/null 2>&1"); },
                         [&] { return timeCommand(cli + " list --wide " + path + " > /dev/null 2>&1"); }});
    timeScan(path, false, threads, narrowHits); // into the page cache
    std::printf("%s, %ju MiB, warm, median of %d\n", title,
                static_cast<std::uintmax_t>(std::filesystem::file_size(path) >> 20), kRepetitions);
    for (const Pair& pair : pairs)
        comparePair(pair);
    std::printf("  voices: narrow %zu, wide %zu\n", narrowHits, wideHits);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> folderArgs = {argv[0]};
    std::string cli;
    std::string also;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cli") == 0 && i + 1 < argc)
            cli = argv[++i];
        else if (std::strcmp(argv[i], "--also") == 0 && i + 1 < argc)
            also = argv[++i];
        else
            folderArgs.push_back(argv[i]);
    }
    const BenchFolder folder(static_cast<int>(folderArgs.size()), folderArgs.data(), "sonavik-wide-scan-benchmark");
    struct Set {
        const char* title;
        std::string path;
        std::string (*bytes)();
    };
    const std::vector<Set> sets = {
        {"chunk headers that all lead on", folder.path() / "wide-leading-on.bin", leadingOnUnits},
        {"dense near misses", folder.path() / "wide-near-misses.bin", denseNearMisses},
        {"voices behind long chunk chains", folder.path() / "wide-long-chains.bin", longChains},
    };
    for (const Set& set : sets) {
        if (!writeBytes(set.path, set.bytes())) {
            std::printf("cannot write %s\n", set.path.c_str());
            return 1;
        }
        compare(set.title, set.path, cli);
    }
    if (!also.empty())
        compare(also.c_str(), also, cli);
    std::printf("peak RSS of this benchmark: %.1f MiB\n", peakResidentMiB());
    return 0;
}
