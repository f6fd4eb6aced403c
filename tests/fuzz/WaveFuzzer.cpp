// SPDX-License-Identifier: GPL-3.0-or-later
// Opens any bytes as the player's wave file on a manual clock: the open either
// succeeds or is refused with a reason, and an opened voice plays a few buffers
// through the reader thread and its ring, seeks back while playing, and plays
// again past a chunk of the reader, none of which a held voice refuses.
#include "audio/MediaPlayer.h"
#include "tests/support/audio/ManualClock.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBufferFrames = 256;
constexpr int kBuffers = 4;
// More than one chunk of the reader.
constexpr std::size_t kPastAChunk = 5000;

// The file each input is written to; removed when the fuzzer exits.
class WaveFile {
public:
    WaveFile()
        : m_path(std::filesystem::temp_directory_path() / ("sonavik-wavefuzzer-" + std::to_string(::getpid()) + ".wav"))
    {
    }
    ~WaveFile() { std::filesystem::remove(m_path); }

    std::string write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return m_path.string();
    }

private:
    std::filesystem::path m_path;
};

// What a held voice does is never refused.
template<class T> void mustSucceed(const sonavik::Result<T, sonavik::PlayRefusal>& result)
{
    if (!result)
        std::abort();
}

void playSomeBuffers(sonavik::MediaPlayer& player, sonavik::ManualClock& clock)
{
    mustSucceed(player.play());
    for (int i = 0; i < kBuffers; ++i) {
        clock.advance(kBufferFrames);
        (void)player.position();
        (void)player.mode();
    }
    mustSucceed(player.pause());
    clock.advance(kBufferFrames);
    mustSucceed(player.pause());
    mustSucceed(player.seekToStart());
    mustSucceed(player.play());
    clock.advance(kPastAChunk);
    mustSucceed(player.play());
    clock.advance(kBufferFrames);
    mustSucceed(player.stop());
    (void)player.position();
    mustSucceed(player.length());
    player.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const WaveFile file;
    const std::string path = file.write(data, size);
    auto ownClock = std::make_unique<sonavik::ManualClock>();
    sonavik::ManualClock& clock = *ownClock;
    sonavik::MediaPlayer player(std::move(ownClock));
    player.setFileName(path);
    const sonavik::Result<void, sonavik::PlayRefusal> opened = player.open();
    if (!opened) {
        // Every refusal says why.
        if (sonavik::englishText(opened.error()).empty())
            std::abort();
        return 0;
    }
    playSomeBuffers(player, clock);
    return 0;
}
