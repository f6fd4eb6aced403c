// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayCommand.h"

#include "cli/PlayFolder.h"
#include "cli/SetScan.h"
#include "cli/VoiceNumber.h"
#include "platform/media/MediaPlayer.h"
#include "playback/TimeText.h"
#include "playback/VoiceLoader.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

namespace sonavik {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// The sound server still plays what the device took last when the voice counts
// as ended; closing at once would cut that tail off.
constexpr auto kDrainTime = std::chrono::milliseconds(100);

// The steps of the load on stderr, in the command's own words; a failure is
// told with its reason once the load returns.
void showLoadStep(LoadStep step, const VoiceRef& voice, const MediaPlayer& player)
{
    if (step == LoadStep::Loading)
        std::fprintf(stderr, "loading voice %u\n", voice.number);
    else if (step == LoadStep::Loaded)
        std::fprintf(stderr, "playing voice %u (%s)\n", voice.number, timeText(player.length()).c_str());
}

// Loads the voice, plays it and waits until it has played to its end.
int playVoice(const VoiceRef& voice, const std::string& tempPath)
{
    MediaPlayer player;
    const auto showStep = [&](LoadStep step) { showLoadStep(step, voice, player); };
    if (const FileResult<void> loaded = loadVoice(player, tempPath, voice, showStep); !loaded) {
        std::fprintf(stderr, "sonavik-cli: cannot load voice %u: %s\n", voice.number,
                     loaded.error().describe().c_str());
        return 1;
    }
    // The player keeps the file it has open; with no name left, not even a
    // SIGKILL can leave the voice behind.
    removePlayFolder();
    player.play();
    while (player.mode() != PlayerMode::Stopped)
        std::this_thread::sleep_for(kPollInterval);
    std::this_thread::sleep_for(kDrainTime);
    releasePlayer(player);
    return 0;
}

// The voice of that number, found by a scan that stops there; nothing, with
// the reason on stderr, when the set cannot be read or holds fewer voices.
std::optional<VoiceHit> findVoice(const std::string& setPath, std::uint64_t wanted, const std::string& number,
                                  bool wide)
{
    FileHandle set = openSetFile(setPath);
    if (!set.isOpen())
        return std::nullopt;
    ScanOptions options = cliScanOptions(wide);
    options.limit = wanted;
    std::optional<VoiceHit> last;
    options.onHit = [&last](const VoiceHit& hit, std::span<const std::byte>) { last = hit; };
    const ScanResult scan = scanVoices(
        set, [](int) { return true; }, options);
    if (scan.found == wanted)
        return last;
    // The voice may lie beyond a read that failed; then that is the reason.
    if (!reportFailedRead(setPath, scan))
        std::fprintf(stderr, "sonavik-cli: %s holds %zu voices, not %s\n", setPath.c_str(), scan.found, number.c_str());
    return std::nullopt;
}

} // namespace

int runPlay(const std::string& setPath, const std::string& number, bool wide)
{
    const std::optional<std::uint64_t> wanted = parseVoiceNumber(number);
    if (!wanted) {
        std::fprintf(stderr, "sonavik-cli: '%s' is not a voice number\n", number.c_str());
        return 1;
    }
    const std::optional<VoiceHit> hit = findVoice(setPath, *wanted, number, wide);
    if (!hit)
        return 1;
    const VoiceRef voice{setPath, hit->start, hit->length, static_cast<std::uint32_t>(*wanted)};
    const std::string tempPath = makePlayFolder();
    if (tempPath.empty()) {
        std::fprintf(stderr, "sonavik-cli: cannot make a temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    int status = 1;
    // The player's own errors, and any other, such as a reader thread that cannot start.
    try {
        status = playVoice(voice, tempPath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sonavik-cli: %s\n", error.what());
    }
    removePlayFolder();
    return status;
}

} // namespace sonavik
