// SPDX-License-Identifier: GPL-3.0-or-later
// Opens any bytes as the player's wave file on a manual clock: the open either
// succeeds or raises EMCIDeviceError, and an opened voice plays a few buffers
// through the reader thread and its ring, seeks back while playing, and plays
// again past a chunk of the reader.
#include "audio/EMCIDeviceError.h"
#include "audio/MediaPlayer.h"
#include "tests/support/audio/ManualClock.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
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

void playSomeBuffers(sonavik::MediaPlayer& player, sonavik::ManualClock& clock)
{
    player.play();
    for (int i = 0; i < kBuffers; ++i) {
        clock.advance(kBufferFrames);
        (void)player.position();
        (void)player.mode();
    }
    player.pause();
    clock.advance(kBufferFrames);
    player.pause();
    player.seekToStart();
    player.play();
    clock.advance(kPastAChunk);
    player.play();
    clock.advance(kBufferFrames);
    player.stop();
    (void)player.position();
    (void)player.length();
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
    try {
        player.open();
    } catch (const sonavik::EMCIDeviceError&) {
        return 0;
    }
    playSomeBuffers(player, clock);
    return 0;
}
