// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExtractCommand.h"
#include "cli/QuotedName.h"

#include "cli/ProgressBar.h"
#include "cli/SetScan.h"
#include "cli/VoiceNumber.h"
#include "voiceset/VoiceSaver.h"
#include "voiceset/VoiceTable.h"

#include <cstdio>
#include <optional>

namespace sonavik {

namespace {

// 0-based indices; first above last selects nothing.
struct Selection {
    std::uint64_t first;
    std::uint64_t last;
};

// The numbers as typed; nothing when one is not a voice number, with the reason on stderr.
std::optional<std::vector<std::uint64_t>> parseNumbers(const std::vector<std::string>& texts)
{
    std::vector<std::uint64_t> numbers;
    for (const std::string& text : texts) {
        const std::optional<std::uint64_t> number = parseVoiceNumber(text);
        if (!number) {
            std::fprintf(stderr, "sonavik-cli: %s is not a voice number\n", quotedName(text, true).c_str());
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// As the save command takes a number: 0-based, and past the count the last voice.
std::uint64_t indexOf(std::uint64_t number, std::size_t count)
{
    return number - 1 < count ? number - 1 : count - 1;
}

// The voices that the numbers choose among `count` voices (count > 0).
Selection select(const std::vector<std::uint64_t>& numbers, std::size_t count)
{
    if (numbers.empty())
        return {0, count - 1};
    return {indexOf(numbers.front(), count), indexOf(numbers.back(), count)};
}

// The reason, naming the file it concerns unless that is the saved file itself.
std::string failureText(const FileError& error, const std::string& savedPath)
{
    return error.path().empty() || error.path() == savedPath ? error.reason() : quotedDescription(error);
}

bool saveVoices(const std::string& setPath, const std::vector<VoiceHit>& hits, const std::string& dir, Selection chosen)
{
    ProgressBar bar("saving");
    const std::uint64_t total = chosen.last + 1 - chosen.first;
    for (std::uint64_t i = chosen.first; i <= chosen.last; ++i) {
        bar.show(static_cast<int>((i - chosen.first) * 100 / total));
        const auto index = static_cast<std::uint32_t>(i);
        const std::string path = voiceFilePath(dir, index);
        if (const FileResult<void> saved = saveVoice(setPath, hits[i].start, hits[i].length, path); !saved) {
            bar.clear();
            std::fprintf(stderr, "sonavik-cli: cannot save voice %u as %s: %s\n", index + 1, quotedName(path).c_str(),
                         failureText(saved.error(), path).c_str());
            return false;
        }
    }
    bar.clear();
    return true;
}

int extract(FileHandle& set, const std::string& setPath, const std::string& dir,
            const std::vector<std::uint64_t>& wanted)
{
    ProgressBar bar("scanning");
    const ScanResult scan = scanVoices(set, [&bar](int percent) {
        bar.show(percent);
        return true;
    });
    bar.clear();
    // Only read: a failed close loses nothing, and each voice is opened anew.
    static_cast<void>(set.close());
    if (scan.limitReached)
        std::fprintf(stderr, "sonavik-cli: stopped at the limit of %zu voices\n", kVoiceCapacity);
    if (scan.hits.empty()) {
        if (reportFailedRead(setPath, scan))
            return 1;
        std::fprintf(stderr, "sonavik-cli: %s holds no voices\n", quotedName(setPath).c_str());
        return 0;
    }
    const Selection chosen = select(wanted, scan.hits.size());
    // An empty folder name would put the files in the root; it means the working folder.
    if (!saveVoices(setPath, scan.hits, dir.empty() ? "." : dir, chosen))
        return 1;
    const bool reachesLastFound = chosen.last + 1 == scan.hits.size();
    return reachesLastFound && reportFailedRead(setPath, scan) ? 1 : 0;
}

} // namespace

int runExtract(const std::string& setPath, const std::string& dir, const std::vector<std::string>& numbers)
{
    // The numbers first: a mistyped one needs no scan.
    const std::optional<std::vector<std::uint64_t>> wanted = parseNumbers(numbers);
    if (!wanted)
        return 1;
    FileHandle set = openSetFile(setPath);
    return set.isOpen() ? extract(set, setPath, dir, *wanted) : 1;
}

int runExtract(FileHandle& set, const std::string& setPath, const std::string& dir,
               const std::vector<std::string>& numbers)
{
    const std::optional<std::vector<std::uint64_t>> wanted = parseNumbers(numbers);
    return wanted ? extract(set, setPath, dir, *wanted) : 1;
}

} // namespace sonavik
