// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayCommand.h"

#include "cli/PlayFolder.h"
#include "cli/SetScan.h"
#include "platform/media/EMCIDeviceError.h"
#include "platform/media/MediaPlayer.h"
#include "playback/VoiceLoader.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace sonavik {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// The sound server still plays what the device took last when the voice counts
// as ended; closing at once would cut that tail off.
constexpr auto kDrainTime = std::chrono::milliseconds(100);

// A decimal voice number from 1 on; nothing for any other text.
std::optional<std::uint32_t> parseNumber(const std::string& text)
{
    std::uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number == 0)
        return std::nullopt;
    return number;
}

void showStatus(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Loads the voice, plays it and waits until it has played to its end.
int playVoice(const VoiceRef& voice, const std::string& tempPath)
{
    MediaPlayer player;
    if (const FileResult<void> loaded = loadVoice(player, tempPath, voice, showStatus); !loaded) {
        std::fprintf(stderr, "sonavik-cli: cannot load voice %lu: %s\n", static_cast<unsigned long>(voice.number),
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

} // namespace

int runPlay(const std::string& setPath, const std::string& number)
{
    const std::optional<std::uint32_t> wanted = parseNumber(number);
    if (!wanted) {
        std::fprintf(stderr, "sonavik-cli: '%s' is not a voice number\n", number.c_str());
        return 1;
    }
    const std::optional<ScanResult> scan = scanSetFile(setPath, [](int) { return true; });
    if (!scan)
        return 1;
    if (*wanted > scan->hits.size()) {
        // The voice may lie beyond a read that failed; then that is the reason.
        if (!reportFailedRead(setPath, *scan))
            std::fprintf(stderr, "sonavik-cli: %s holds %zu voices, not %lu\n", setPath.c_str(), scan->hits.size(),
                         static_cast<unsigned long>(*wanted));
        return 1;
    }
    const VoiceHit& hit = scan->hits[*wanted - 1];
    const VoiceRef voice{setPath, hit.start, hit.length, *wanted};
    const std::string tempPath = makePlayFolder();
    if (tempPath.empty()) {
        std::fprintf(stderr, "sonavik-cli: cannot make a temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    int status = 1;
    try {
        status = playVoice(voice, tempPath);
    } catch (const EMCIDeviceError& error) {
        std::fprintf(stderr, "sonavik-cli: %s\n", error.what());
    }
    removePlayFolder();
    return status;
}

} // namespace sonavik
