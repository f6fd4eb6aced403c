// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayCommand.h"
#include "cli/QuotedName.h"

#include "audio/MediaPlayer.h"
#include "audio/VoiceBytes.h"
#include "base/TimeText.h"
#include "cli/SetScan.h"
#include "cli/StartTime.h"
#include "cli/VoiceNumber.h"
#include "platform/file/FileHandle.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

namespace sonavik {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// The sound server still plays what the device took last when the voice counts
// as ended; closing at once would cut that tail off.
constexpr auto kDrainTime = std::chrono::milliseconds(100);

// The set, open with a shared lock, once the voice is known to lie inside it.
FileResult<FileHandle> openVoiceInSet(const std::string& setPath, const VoiceRange& hit)
{
    FileResult<FileHandle> set = FileHandle::openExistingForReading(setPath);
    if (!set)
        return set;
    const FileResult<std::uint64_t> size = set->size();
    if (!size)
        return size.error();
    if (!liesInside(*size, hit))
        return FileError(FileErrorKind::ShortFile, setPath);
    return set;
}

// "m:ss.t", cut to tenths as the window shows times.
std::string placeText(std::int32_t milliseconds)
{
    return minutesText(static_cast<std::uint64_t>(milliseconds / 100), 1);
}

// Opens the voice in place in the set, which stays open until the player
// closes, plays it from `start` and waits until it has played to its end.
int playVoice(const std::string& setPath, const VoiceRange& hit, std::uint64_t number, std::int32_t start)
{
    const auto voiceNumber = static_cast<unsigned long long>(number);
    std::fprintf(stderr, "loading voice %llu\n", voiceNumber);
    FileResult<FileHandle> set = openVoiceInSet(setPath, hit);
    if (!set) {
        std::fprintf(stderr, "sonavik-cli: cannot load voice %llu: %s\n", voiceNumber,
                     quotedDescription(set.error()).c_str());
        return 1;
    }
    MediaPlayer player;
    const Result<void, PlayRefusal> opened = player.open(holdRangeBytes(std::move(*set), hit.start, hit.length));
    if (!opened) {
        std::fprintf(stderr, "sonavik-cli: cannot play voice %llu: %s\n", voiceNumber,
                     englishText(opened.error()).c_str());
        return 1;
    }
    // Held from here on: neither the length, the seek nor the play is refused.
    const std::int32_t length = *player.length();
    if (start >= length) {
        std::fprintf(stderr, "sonavik-cli: voice %llu lasts %s; it cannot start at %s\n", voiceNumber,
                     placeText(length).c_str(), placeText(start).c_str());
        return 1;
    }
    if (start > 0) {
        (void)player.seek(start);
        std::fprintf(stderr, "playing voice %llu (%s) from %s\n", voiceNumber, timeText(length).c_str(),
                     placeText(start).c_str());
    } else {
        std::fprintf(stderr, "playing voice %llu (%s)\n", voiceNumber, timeText(length).c_str());
    }
    (void)player.play();
    while (player.mode() != PlayerMode::Stopped)
        std::this_thread::sleep_for(kPollInterval);
    std::this_thread::sleep_for(kDrainTime);
    player.close();
    return 0;
}

// The voice of that number, found by a scan that stops there; nothing, with
// the reason on stderr, when the set cannot be read or holds fewer voices.
std::optional<VoiceRange> findVoice(const std::string& setPath, std::uint64_t wanted, const std::string& number,
                                    bool wide)
{
    FileHandle set = openSetFile(setPath);
    if (!set.isOpen())
        return std::nullopt;
    ScanOptions options = cliScanOptions(wide);
    options.limit = wanted;
    std::optional<VoiceRange> last;
    options.onHit = [&last](const VoiceRange& hit, std::span<const std::byte>) { last = hit; };
    const ScanResult scan = scanVoices(
        set, [](int) { return true; }, options);
    if (scan.found == wanted)
        return last;
    // The voice may lie beyond a read that failed; then that is the reason.
    if (!reportFailedRead(setPath, scan))
        std::fprintf(stderr, "sonavik-cli: %s holds %zu voices, not %s\n", quotedName(setPath).c_str(), scan.found,
                     quotedName(number).c_str());
    return std::nullopt;
}

} // namespace

int runPlay(const std::string& setPath, const std::string& number, const PlayOptions& options)
{
    const std::optional<std::uint64_t> wanted = parseVoiceNumber(number);
    if (!wanted) {
        std::fprintf(stderr, "sonavik-cli: %s is not a voice number\n", quotedName(number, true).c_str());
        return 1;
    }
    const std::optional<std::int32_t> start = options.start ? parseStartTime(*options.start) : 0;
    if (!start) {
        std::fprintf(stderr, "sonavik-cli: %s is not a time (seconds as 12.5, or minutes as 1:02.5)\n",
                     quotedName(*options.start, true).c_str());
        return 1;
    }
    const std::optional<VoiceRange> hit = findVoice(setPath, *wanted, number, options.wide);
    if (!hit)
        return 1;
    // The player's own errors, and any other, such as a reader thread that cannot start.
    try {
        return playVoice(setPath, *hit, *wanted, *start);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sonavik-cli: %s\n", error.what());
    }
    return 1;
}

} // namespace sonavik
