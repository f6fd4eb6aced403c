// SPDX-License-Identifier: GPL-3.0-or-later
// Times saving every voice of a 1 GiB set of 1,000 voices with saveVoice
// against a plain read/write loop copying the same ranges into fresh files,
// in the same run (voice by voice, one right after the other), and prints the
// ratio and the peak memory.
//   save_benchmark [DIR]
// DIR keeps the generated set for the next run; without it a temporary folder
// is used and removed.
#include "bench/CopyBench.h"
#include "voiceset/VoiceBatchSave.h"
#include "voiceset/VoiceSaver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

constexpr int kTurns = 5;

// A fresh, empty folder, with the dirty pages of earlier turns written out, so
// that no turn pays for another's write-back.
void freshFolder(const std::filesystem::path& dir)
{
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::sync();
}

struct TurnTimes {
    double plain = 0;
    double saved = 0;
};

// One turn over every voice: a plain copy and a save of each, one right after
// the other and in turns first, so that whatever else the machine does at the
// time weighs on both alike. Nothing when a copy or a save failed.
std::optional<TurnTimes> timeTurn(const std::string& setPath, const std::vector<Range>& voices,
                                  const std::string& plainOut, const std::string& savedOut)
{
    const int set = ::open(setPath.c_str(), O_RDONLY | O_CLOEXEC);
    const VoiceSetFile setFile = scannedSet(setPath);
    std::vector<char> buffer(kPlainBuffer);
    TurnTimes times;
    bool ok = set >= 0;
    for (std::uint32_t i = 0; i < voices.size() && ok; ++i) {
        const Range& voice = voices[i];
        const auto plain = [&] { return plainCopy(set, voice, voiceFilePath(plainOut, i), buffer); };
        const auto save = [&] {
            return saveVoice(setFile, voice.start, voice.length, voiceFilePath(savedOut, i)).ok();
        };
        const double first = secondsOf(i % 2 ? std::function<bool()>(plain) : save);
        const double second = secondsOf(i % 2 ? std::function<bool()>(save) : plain);
        ok = first >= 0 && second >= 0;
        times.plain += i % 2 ? first : second;
        times.saved += i % 2 ? second : first;
    }
    ok = ::close(set) == 0 && ok;
    return ok ? std::optional(times) : std::nullopt;
}

bool sameFiles(const std::string& a, const std::string& b)
{
    for (std::uint32_t i = 0; i < kVoices; ++i) {
        std::ifstream left(voiceFilePath(a, i), std::ios::binary), right(voiceFilePath(b, i), std::ios::binary);
        if (!std::equal(std::istreambuf_iterator<char>(left), {}, std::istreambuf_iterator<char>(right), {}))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchFolder folder(argc, argv, "sonavik-save-benchmark");
    const std::filesystem::path& dir = folder.path();
    const std::string setPath = (dir / "save.arc").string();
    const std::string plainOut = (dir / "plain").string(), savedOut = (dir / "saved").string();
    const std::vector<Range> voices = voiceRanges();
    std::error_code error;
    if (std::filesystem::file_size(setPath, error) != kSetSize && !writeSet(setPath, kSetSize, voices)) {
        std::fprintf(stderr, "save_benchmark: cannot write %s\n", setPath.c_str());
        return 1;
    }

    std::vector<double> plain, saved, ratios;
    freshFolder(plainOut);
    freshFolder(savedOut);
    const VoiceSetFile setFile = scannedSet(setPath);
    bool ok = timeTurn(setPath, voices, plainOut, savedOut).has_value(); // brings the set into the page cache
    for (int turn = 0; turn < kTurns && ok; ++turn) {
        freshFolder(plainOut);
        freshFolder(savedOut);
        const std::optional<TurnTimes> times = timeTurn(setPath, voices, plainOut, savedOut);
        ok = times.has_value();
        if (ok) {
            plain.push_back(times->plain);
            saved.push_back(times->saved);
            ratios.push_back(times->saved / times->plain);
        }
    }
    ok = ok && sameFiles(plainOut, savedOut);
    ::sync();
    const double replace = ok ? secondsOf([&] {
        for (std::uint32_t i = 0; i < voices.size(); ++i)
            if (!saveVoice(setFile, voices[i].start, voices[i].length, voiceFilePath(savedOut, i)).ok())
                return false;
        return true;
    })
                              : -1;
    ::sync();
    const double batch = ok ? secondsOf([&] {
        FileResult<FileHandle> set = FileHandle::openExistingForReading(setPath);
        if (!set)
            return false;
        VoiceBatchSave save(*set, setFile);
        for (std::uint32_t i = 0; i < voices.size(); ++i)
            if (!save.add(i, {voices[i].start, voices[i].length}, voiceFilePath(savedOut, i)))
                return false;
        return save.finish().ok();
    })
                            : -1;
    const double peak = peakResidentMiB();
    std::filesystem::remove_all(plainOut);
    std::filesystem::remove_all(savedOut);
    if (!ok || replace < 0 || batch < 0) {
        std::fputs("save_benchmark: a run failed or the files differ\n", stderr);
        return 1;
    }
    const double mib = static_cast<double>(kSetSize) / (1 << 20);
    std::printf("%u voices of %u bytes, %d turns each, files compared equal\n", kVoices, voices[0].length, kTurns);
    std::printf("plain read/write loop:  median %6.3f s (%6.0f MiB/s), best %6.3f s\n", median(plain),
                mib / median(plain), *std::min_element(plain.begin(), plain.end()));
    std::printf("saveVoice, fresh files: median %6.3f s (%6.0f MiB/s), best %6.3f s\n", median(saved),
                mib / median(saved), *std::min_element(saved.begin(), saved.end()));
    std::printf("ratio save / plain: %.2f (median of the turns' ratios; lowest %.2f, highest %.2f)\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("saveVoice over the same files (flushed before each rename): %.3f s\n", replace);
    std::printf("VoiceBatchSave over the same files (flushed together, a batch at a time): %.3f s\n", batch);
    std::printf("peak resident memory: %.1f MiB\n", peak);
    return 0;
}
