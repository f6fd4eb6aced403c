// SPDX-License-Identifier: GPL-3.0-or-later
// Times `sonavik-cli list --json` and `list --long` against plain `list` on the
// same sets in the same run, and measures the peak memory of `list --json`
// on a sparse file of 200,000 voices against one of 1,000.
//   list_benchmark PATH-OF-SONAVIK-CLI [DIR]
#include "bench/BenchSupport.h"
#include "tools/samplegen/WaveEncoder.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace sonavik;

constexpr int kRepetitions = 5;

std::string littleEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The 44-byte header of a 16-bit mono PCM voice of `dataBytes` bytes of samples.
std::string pcmHeader(std::uint32_t dataBytes)
{
    return "RIFF" + littleEndian(36 + dataBytes, 4) + "WAVEfmt " + littleEndian(16, 4) + littleEndian(1, 2) +
        littleEndian(1, 2) + littleEndian(22050, 4) + littleEndian(44100, 4) + littleEndian(2, 2) +
        littleEndian(16, 2) + "data" + littleEndian(dataBytes, 4);
}

std::vector<float> tone(std::size_t frames)
{
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>((i * 37) % 200) / 400.0F;
    return samples;
}

// 1 GiB of xorshift bytes with 300 PCM voices of 1 to 64 KiB at random places.
bool writeLargeSet(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    bench::XorShift next;
    constexpr std::uint64_t kGiB = 1ull << 30;
    std::string block(1 << 20, '\0');
    for (std::uint64_t at = 0; at < kGiB; at += block.size()) {
        for (std::size_t i = 0; i < block.size(); i += 8) {
            const std::uint64_t word = next();
            block.replace(i, 8, reinterpret_cast<const char*>(&word), 8);
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    for (std::uint64_t at = 0, voices = 0; voices < 300; ++voices) {
        at += next() % (kGiB / 400);
        const auto dataBytes = static_cast<std::uint32_t>(1024 + next() % (63 * 1024)) & ~1U;
        out.seekp(static_cast<std::streamoff>(at));
        out << pcmHeader(dataBytes);
        at += 44 + dataBytes;
    }
    return static_cast<bool>(out.flush());
}

// 100,000 small voices back to back: 16-bit PCM of 1 KiB, with every
// `adpcmEvery`-th one (0: none) IMA ADPCM, whose length only its decoder tells.
bool writeSmallVoices(const std::string& path, int adpcmEvery)
{
    const std::string pcm = pcmHeader(1024) + std::string(1024, '\x11');
    const std::string adpcm = samplegen::encodeWave(samplegen::Codec::ImaAdpcm, 22050, 1, tone(2000));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 1; i <= 100000; ++i)
        out << (adpcmEvery > 0 && i % adpcmEvery == 0 ? adpcm : pcm);
    return static_cast<bool>(out.flush());
}

// `count` voices of 64 KiB each in a sparse file: only their headers are written.
bool writeSparseVoices(const std::string& path, int count)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    constexpr std::uint32_t kVoiceBytes = 64 * 1024;
    for (int i = 0; i < count; ++i) {
        out.seekp(static_cast<std::streamoff>(i) * kVoiceBytes);
        out << pcmHeader(kVoiceBytes - 44);
    }
    out.flush();
    return out && ::truncate(path.c_str(), static_cast<off_t>(count) * kVoiceBytes) == 0;
}

struct Run {
    double seconds = -1;
    double peakMiB = -1;
};

// One run of `cli list [option] path`, its output thrown away.
Run runList(const std::string& cli, const std::string& option, const std::string& path)
{
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        if (option.empty())
            ::execl(cli.c_str(), cli.c_str(), "list", path.c_str(), static_cast<char*>(nullptr));
        else
            ::execl(cli.c_str(), cli.c_str(), "list", option.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024};
}

// Best of each, taken in turns so that a slow moment of the machine hits all alike.
void compareWithPlainList(const std::string& cli, const char* title, const std::string& path)
{
    runList(cli, "", path); // brings the set into the page cache
    const std::vector<std::string> options = {"", "--json", "--long"};
    std::vector<double> best(options.size(), 1e30);
    for (int i = 0; i < kRepetitions; ++i) {
        for (std::size_t o = 0; o < options.size(); ++o) {
            const Run run = runList(cli, options[o], path);
            if (run.seconds < 0) {
                std::printf("%s: list %s failed\n", title, options[o].c_str());
                return;
            }
            best[o] = std::min(best[o], run.seconds);
        }
    }
    std::printf("%s\n  list %.3f s, list --json %.3f s, list --long %.3f s\n"
                "  list --json / list %.2f, list --long / list %.2f\n",
                title, best[0], best[1], best[2], best[1] / best[0], best[2] / best[0]);
}

void measureMemory(const std::string& cli, const std::string& dir)
{
    const std::string few = dir + "/list-sparse-1000.arc", many = dir + "/list-sparse-200000.arc";
    if (!writeSparseVoices(few, 1000) || !writeSparseVoices(many, 200000)) {
        std::printf("cannot write the sparse sets\n");
        return;
    }
    const Run fewRun = runList(cli, "--json", few), manyRun = runList(cli, "--json", many);
    const Run plainRun = runList(cli, "", many);
    std::printf("sparse sets of 64 KiB voices\n"
                "  list --json: 1,000 voices %.1f MiB peak in %.3f s, 200,000 voices %.1f MiB peak in %.3f s\n"
                "  list of the 200,000: %.1f MiB peak in %.3f s\n",
                fewRun.peakMiB, fewRun.seconds, manyRun.peakMiB, manyRun.seconds, plainRun.peakMiB, plainRun.seconds);
    std::filesystem::remove(few);
    std::filesystem::remove(many);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: list_benchmark PATH-OF-SONAVIK-CLI [DIR]\n");
        return 2;
    }
    const std::string cli = argv[1];
    const bench::BenchFolder folder(argc - 1, argv + 1, "sonavik-list-bench");
    const std::string large = (folder.path() / "list-1gib-300.arc").string();
    const std::string small = (folder.path() / "list-100000-pcm.arc").string();
    const std::string mixed = (folder.path() / "list-100000-mixed.arc").string();
    std::error_code error;
    if ((std::filesystem::file_size(large, error) != 1ull << 30 && !writeLargeSet(large)) ||
        (!std::filesystem::exists(small) && !writeSmallVoices(small, 0)) ||
        (!std::filesystem::exists(mixed) && !writeSmallVoices(mixed, 10))) {
        std::printf("cannot write the sets in %s\n", folder.path().c_str());
        return 1;
    }
    compareWithPlainList(cli, "1 GiB of random bytes with 300 voices", large);
    compareWithPlainList(cli, "100,000 small PCM voices", small);
    compareWithPlainList(cli, "100,000 small voices, 1 in 10 IMA ADPCM", mixed);
    measureMemory(cli, folder.path().string());
    return 0;
}
