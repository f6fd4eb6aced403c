// SPDX-License-Identifier: GPL-3.0-or-later
// Times the voice scan against the scan as it was (8206-byte windows read one
// after the other in line) and against bare reads of the same file, warm from
// the page cache and, as root, cold from the disk against cat; and the scan
// against the bare read with free cores, pinned to one CPU and with every
// core busy.
//   scan_benchmark [DIR] [--cli PATH-OF-SONAVIK-CLI] [--contention]
// DIR keeps the generated files for the next run; --contention times only the
// scan with free cores, pinned and busy.
#include "bench/BenchSupport.h"
#include "platform/file/FileHandle.h"
#include "voiceset/CandidateSearch.h"
#include "voiceset/Scanner.h"
#include "voiceset/Signature.h"
#include "voiceset/VoiceTable.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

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

// Writes `size` bytes from `fill` (called per 1 MiB block), then the voices' headers.
bool writeFile(const std::string& path, std::int64_t size, const std::function<void(std::vector<char>&)>& fill,
               const std::vector<Voice>& voices)
{
    FileResult<FileHandle> file = FileHandle::createAlwaysForReadWrite(path);
    if (!file)
        return false;
    std::vector<char> block(1 << 20);
    for (std::int64_t at = 0; at < size; at += static_cast<std::int64_t>(block.size())) {
        fill(block);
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

void fillRandom(std::vector<char>& block, XorShift& next)
{
    for (std::size_t i = 0; i < block.size(); i += 8) {
        const std::uint64_t word = next();
        std::memcpy(block.data() + i, &word, 8);
    }
}

// Random bytes with 300 voices of 1 to 64 KiB at random places.
bool writeRandomFile(const std::string& path, std::int64_t size)
{
    XorShift next;
    std::vector<Voice> voices;
    for (std::int64_t at = 0; voices.size() < 300;) {
        at += static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(size / 400));
        voices.push_back({at, static_cast<std::uint32_t>(1024 + next() % (63 * 1024))});
        at += voices.back().length;
    }
    return writeFile(
        path, size, [&next](std::vector<char>& block) { fillRandom(block, next); }, voices);
}

// "RIFF", four random bytes and 'W' every 16 bytes: a near miss that passes
// the search's first test every 16 bytes, and no voice at all.
bool writeDenseFile(const std::string& path, std::int64_t size)
{
    XorShift next;
    const auto fill = [&next](std::vector<char>& block) {
        fillRandom(block, next);
        for (std::size_t i = 0; i < block.size(); i += 16) {
            std::memcpy(block.data() + i, "RIFF", 4);
            block[i + 8] = 'W';
        }
    };
    return writeFile(path, size, fill, {});
}

// 1 MiB voices back to back.
bool writeBackToBackFile(const std::string& path, std::int64_t size)
{
    std::vector<Voice> voices;
    for (std::int64_t at = 0; at < size; at += 1 << 20)
        voices.push_back({at, 1u << 20});
    return writeFile(
        path, size, [](std::vector<char>& block) { std::fill(block.begin(), block.end(), 'x'); }, voices);
}

bool ensureFile(const std::string& path, std::int64_t size, bool (*write)(const std::string&, std::int64_t))
{
    std::error_code error;
    if (std::filesystem::file_size(path, error) == static_cast<std::uintmax_t>(size))
        return true;
    std::printf("writing %s\n", path.c_str());
    std::fflush(stdout);
    return write(path, size);
}

// The scan as it was: windows of kScanWindow bytes read one after the other,
// the last kScanOverlap bytes of each moved to the front of the next.
std::size_t windowScan(FileHandle& file)
{
    const CandidateSearchFunction find = bestCandidateSearch();
    const std::uint64_t size = *file.size();
    std::vector<std::byte> window(kScanWindow);
    std::size_t carried = 0, hits = 0;
    for (std::uint64_t position = 0;;) {
        const FileResult<std::size_t> read = file.read(window.data() + carried, kScanWindow - carried);
        const std::size_t count = carried + (read ? *read : 0);
        std::uint64_t i = 0;
        const std::size_t end = count < kSignatureLength ? 0 : count - (kSignatureLength - 1);
        while (i < end) {
            i = find(window.data(), static_cast<std::size_t>(i), end);
            const std::uint32_t length =
                i < end && matchesSignature(window.data() + i) ? voiceLength(window.data() + i) : 0;
            if (i < end && length == 0)
                ++i;
            else if (i < end && ++hits < kVoiceCapacity)
                i += length;
        }
        const std::uint64_t step = std::max<std::uint64_t>(i, kScanWindow - kScanOverlap);
        if (count < kScanWindow || position + step >= size || hits >= kVoiceCapacity)
            return hits;
        position += step;
        carried = step < kScanWindow ? kScanWindow - static_cast<std::size_t>(step) : 0;
        if (carried > 0)
            std::memmove(window.data(), window.data() + step, carried);
        else if (!file.seek(position, SeekFrom::Begin))
            return hits;
    }
}

bool readAll(FileHandle& file, std::size_t request)
{
    std::vector<char> buffer(request);
    for (;;) {
        const FileResult<std::size_t> read = file.read(buffer.data(), request);
        if (!read)
            return false;
        if (*read < request)
            return true;
    }
}

// Seconds of one run of `work` over the file.
double timeOver(const std::string& path, const std::function<bool(FileHandle&)>& work)
{
    return secondsOf([&] {
        FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
        return file && work(*file);
    });
}

// Seconds of `command` run by the shell.
double timeCommand(const std::string& command)
{
    return secondsOf([&] { return std::system(command.c_str()) == 0; });
}

struct Contender {
    const char* name;
    std::function<double()> run;
};

// Median seconds of each contender, run in turns so that a slow moment of the
// machine hits all alike; `before` runs before each turn.
std::vector<double> mediansInTurns(const std::vector<Contender>& contenders, const std::function<void()>& before)
{
    std::vector<std::vector<double>> seconds(contenders.size());
    for (int i = 0; i < kRepetitions; ++i) {
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            before();
            seconds[c].push_back(contenders[c].run());
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& each : seconds)
        medians.push_back(median(each));
    return medians;
}

void print(const std::vector<Contender>& contenders, const std::vector<double>& medians, std::int64_t size,
           std::size_t base)
{
    for (std::size_t c = 0; c < contenders.size(); ++c)
        std::printf("  %-34s %6.2f GB/s  %5.2fx %s\n", contenders[c].name, static_cast<double>(size) / 1e9 / medians[c],
                    medians[base] / medians[c], contenders[base].name);
    std::fflush(stdout);
}

std::vector<Contender> scans(const std::string& path, std::size_t& hits, std::size_t& oldHits)
{
    const auto scan = [&hits](FileHandle& file) {
        const ScanResult result = scanVoices(file, [](int) { return true; });
        hits = result.hits.size();
        return !result.readFailure;
    };
    const auto scanWithClock = [](FileHandle& file) {
        return !scanVoices(
                    file, [](int) { return true; }, [] { return std::chrono::steady_clock::now(); })
                    .readFailure;
    };
    return {
        {"scan", [=] { return timeOver(path, scan); }},
        {"scan with the clock (the window)", [=] { return timeOver(path, scanWithClock); }},
        {"scan as it was",
         [=, &oldHits] { return timeOver(path, [&](FileHandle& f) { return (oldHits = windowScan(f)) + 1; }); }},
    };
}

void compareWarm(const char* title, const std::string& path, std::int64_t size, const std::string& cli)
{
    std::size_t hits = 0, oldHits = 0;
    timeOver(path, [](FileHandle& file) { return readAll(file, 1 << 20); }); // into the page cache
    std::vector<Contender> contenders = {
        {"bare read, 1 MiB requests",
         [&] { return timeOver(path, [](FileHandle& f) { return readAll(f, 1 << 20); }); }},
        {"bare read, 8206-byte requests",
         [&] { return timeOver(path, [](FileHandle& f) { return readAll(f, kScanWindow); }); }},
    };
    for (Contender& scan : scans(path, hits, oldHits))
        contenders.push_back(std::move(scan));
    if (!cli.empty())
        contenders.push_back(
            {"sonavik-cli list, whole process", [&] { return timeCommand(cli + " list " + path + " > /dev/null"); }});
    const std::vector<double> medians = mediansInTurns(contenders, [] {});
    std::printf("%s, warm, median of %d: %zu voices (as it was: %zu)\n", title, kRepetitions, hits, oldHits);
    print(contenders, medians, size, 0);
}

// Pins this process, and the children it starts, to the first CPU it may use
// for as long as it lives.
class PinnedToOneCpu {
public:
    PinnedToOneCpu()
    {
        sched_getaffinity(0, sizeof m_previous, &m_previous);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_previous)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~PinnedToOneCpu() { sched_setaffinity(0, sizeof m_previous, &m_previous); }
    PinnedToOneCpu(const PinnedToOneCpu&) = delete;
    PinnedToOneCpu& operator=(const PinnedToOneCpu&) = delete;

private:
    cpu_set_t m_previous;
};

// One spinning child process per core for as long as it lives.
class BusyCores {
public:
    BusyCores()
    {
        std::fflush(stdout);
        for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile std::uint64_t spins = 0;
                for (;;)
                    spins = spins + 1;
            }
            if (pid > 0)
                m_children.push_back(pid);
        }
    }
    ~BusyCores()
    {
        for (const pid_t pid : m_children)
            kill(pid, SIGKILL);
        for (const pid_t pid : m_children)
            waitpid(pid, nullptr, 0);
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> m_children;
};

// The scan against the bare read with free cores, pinned to one CPU and with
// every core busy, each in turns of its own.
void compareUnderContention(const char* title, const std::string& path, std::int64_t size, const std::string& cli)
{
    std::size_t hits = 0;
    const auto scan = [&hits](FileHandle& file) {
        const ScanResult result = scanVoices(file, [](int) { return true; });
        hits = result.hits.size();
        return !result.readFailure;
    };
    const auto scanInLine = [](FileHandle& file) {
        ScanOptions inLine;
        inLine.searchThreads = 0;
        return !scanVoices(
                    file, [](int) { return true; }, inLine)
                    .readFailure;
    };
    std::vector<Contender> contenders = {
        {"bare read, 1 MiB requests",
         [&] { return timeOver(path, [](FileHandle& f) { return readAll(f, 1 << 20); }); }},
        {"scan", [&] { return timeOver(path, scan); }},
        {"scan in line, no thread ahead", [&] { return timeOver(path, scanInLine); }},
    };
    if (!cli.empty())
        contenders.push_back(
            {"sonavik-cli list, whole process", [&] { return timeCommand(cli + " list " + path + " > /dev/null"); }});
    timeOver(path, [](FileHandle& file) { return readAll(file, 1 << 20); }); // into the page cache
    const auto run = [&](const char* condition) {
        const std::vector<double> medians = mediansInTurns(contenders, [] {});
        std::printf("%s, warm, %s (%zu threads ahead), median of %d: %zu voices\n", title, condition,
                    defaultSearchThreads(), kRepetitions, hits);
        print(contenders, medians, size, 0);
    };
    run("free cores");
    {
        const PinnedToOneCpu pinned;
        run("pinned to one CPU");
    }
    const BusyCores busy;
    run("every core busy");
}

// What of the whole process is its start from a cold cache, where the
// program and its libraries are read from the disk too.
void measureColdStart(const std::string& cli, const std::string& tiny)
{
    if (!writeFile(tiny, 0, {}, {{0, 16}}))
        return;
    const std::vector<double> medians = mediansInTurns(
        {{"start", [&] { return timeCommand(cli + " list " + tiny + " > /dev/null"); }}}, [] { dropPageCache(); });
    std::printf("  sonavik-cli list of a 16-byte file, cold: %.0f ms\n", medians[0] * 1000);
    std::filesystem::remove(tiny);
}

void compareCold(const char* title, const std::string& path, std::int64_t size, const std::string& cli)
{
    if (geteuid() != 0 || !dropPageCache()) {
        std::printf("%s, cold: skipped, dropping the page cache needs root\n", title);
        return;
    }
    std::size_t hits = 0, oldHits = 0;
    // cat reads as one sequential reader does; dd with direct reads of 4 MiB
    // past the page cache gives what the disk itself serves.
    std::vector<Contender> contenders = {
        {"cat FILE > /dev/null", [&] { return timeCommand("cat " + path + " > /dev/null"); }},
        {"dd iflag=direct bs=4M",
         [&] { return timeCommand("dd if=" + path + " of=/dev/null iflag=direct bs=4M status=none"); }}};
    for (Contender& scan : scans(path, hits, oldHits))
        contenders.push_back(std::move(scan));
    if (!cli.empty())
        contenders.push_back(
            {"sonavik-cli list, whole process", [&] { return timeCommand(cli + " list " + path + " > /dev/null"); }});
    const std::vector<double> medians = mediansInTurns(contenders, [] { dropPageCache(); });
    std::printf("%s, cold, median of %d: %zu voices (as it was: %zu)\n", title, kRepetitions, hits, oldHits);
    print(contenders, medians, size, 0);
    if (!cli.empty())
        measureColdStart(cli, path + ".tiny");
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

void measureListMemory(const std::string& cli, const std::filesystem::path& dir)
{
    const std::string small = dir / "rss-small.arc", huge = dir / "rss-4gib.arc";
    std::vector<Voice> voices;
    for (std::int64_t at = 1000; at < 4 * kGiB; at += kGiB / 3)
        voices.push_back({at, 4096});
    if (!writeFile(small, 1 << 20, [](std::vector<char>& block) { std::fill(block.begin(), block.end(), 0); },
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
    std::vector<char*> folderArgs = {argv[0]};
    std::string cli;
    bool contentionOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cli") == 0 && i + 1 < argc)
            cli = argv[++i];
        else if (std::strcmp(argv[i], "--contention") == 0)
            contentionOnly = true;
        else
            folderArgs.push_back(argv[i]);
    }
    const BenchFolder folder(static_cast<int>(folderArgs.size()), folderArgs.data(), "sonavik-scan-benchmark");
    std::printf("%u cores\n", std::thread::hardware_concurrency());
    struct Set {
        const char* title;
        std::string path;
        bool (*write)(const std::string&, std::int64_t);
        bool cold;
    };
    const std::vector<Set> sets = {
        {"1 GiB of random bytes with 300 voices", folder.path() / "scan-random.bin", writeRandomFile, true},
        {"1 GiB dense with candidates", folder.path() / "scan-dense.bin", writeDenseFile, false},
        {"1 GiB of 1 MiB voices back to back", folder.path() / "scan-back-to-back.bin", writeBackToBackFile, false},
    };
    for (const Set& set : sets) {
        if (!ensureFile(set.path, kGiB, set.write)) {
            std::printf("cannot write %s\n", set.path.c_str());
            return 1;
        }
        if (set.cold)
            compareUnderContention(set.title, set.path, kGiB, cli);
        if (contentionOnly)
            break;
        compareWarm(set.title, set.path, kGiB, cli);
        if (set.cold)
            compareCold(set.title, set.path, kGiB, cli);
    }
    if (!cli.empty() && !contentionOnly)
        measureListMemory(cli, folder.path());
    std::printf("peak RSS of this benchmark: %.1f MiB\n", peakResidentMiB());
    return 0;
}
