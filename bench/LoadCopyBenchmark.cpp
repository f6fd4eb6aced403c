// SPDX-License-Identifier: GPL-3.0-or-later
// Times the copy of a voice into the temporary file as loadVoice makes it (the
// set opened and checked, the file deleted, created and filled a chunk at a
// time) against a plain read/write loop copying the same bytes into the same
// file, in turns in the same run, for a 10 MiB and a 1 GiB voice. Prints the
// ratios and the peak memory of the copies.
//   load_copy_benchmark [DIR]
// DIR keeps the generated sets for the next run; without it a temporary folder
// is used and removed.
#include "bench/CopyBench.h"
#include "playback/TempVoiceFile.h"
#include "voiceset/RangeCopy.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

constexpr std::uint64_t kVoiceStart = 1u << 20;
constexpr int kTurns = 7;

struct Case {
    const char* name;
    std::uint32_t length;
};

bool boundedCopy(const VoiceSetFile& setFile, const Range& voice, const std::string& tempPath)
{
    FileResult<FileHandle> set = openVoiceRange(setFile, voice.start, voice.length);
    return set && rewriteTempVoiceFile(*set, voice.length, tempPath).ok();
}

bool plainTurn(const std::string& setPath, const Range& voice, const std::string& tempPath)
{
    const int set = ::open(setPath.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(kPlainBuffer);
    ::unlink(tempPath.c_str());
    const bool ok = set >= 0 && plainCopy(set, voice, tempPath, buffer);
    return ::close(set) == 0 && ok;
}

// Prints the medians and the median ratio of the turns; false when a run failed.
bool timeCase(const Case& c, const std::filesystem::path& dir)
{
    const std::string setPath = (dir / (std::string(c.name) + ".arc")).string();
    const std::string tempPath = (dir / "svk_tmp.wav").string();
    const Range voice{kVoiceStart, c.length};
    std::error_code error;
    if (std::filesystem::file_size(setPath, error) != kVoiceStart + c.length &&
        !writeSet(setPath, kVoiceStart + c.length, {voice}))
        return false;
    if (!plainTurn(setPath, voice, tempPath)) // brings the set into the page cache
        return false;
    const VoiceSetFile setFile = scannedSet(setPath);
    std::vector<double> plain, bounded, ratios;
    for (int turn = 0; turn < kTurns; ++turn) {
        ::unlink(tempPath.c_str());
        ::sync();
        plain.push_back(secondsOf([&] { return plainTurn(setPath, voice, tempPath); }));
        ::unlink(tempPath.c_str());
        ::sync();
        bounded.push_back(secondsOf([&] { return boundedCopy(setFile, voice, tempPath); }));
        if (plain.back() < 0 || bounded.back() < 0)
            return false;
        ratios.push_back(bounded.back() / plain.back());
    }
    ::unlink(tempPath.c_str());
    std::printf("%-7s plain loop %9.2f ms, bounded copy %9.2f ms, ratio %.2f (lowest %.2f, highest %.2f)\n", c.name,
                1000 * median(plain), 1000 * median(bounded), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchFolder folder(argc, argv, "sonavik-load-copy-benchmark");
    const Case cases[] = {{"10 MiB", 10u << 20}, {"1 GiB", 1u << 30}};
    std::printf("copy into the temporary file, median of %d turns\n", kTurns);
    bool ok = true;
    for (const Case& c : cases)
        ok = ok && timeCase(c, folder.path());
    if (!ok) {
        std::fputs("load_copy_benchmark: a run failed\n", stderr);
        return 1;
    }
    std::printf("peak resident memory: %.1f MiB\n", peakResidentMiB());
    return 0;
}
