// Times loading a 10 MiB PCM voice into the player (read from the set, write
// the temporary file, decode, open on a manual clock) against a bare copy of
// the same bytes from the set into the same file, in the same run.
//   load_benchmark [DIR]
// DIR keeps the generated set; without it a temporary folder is used and removed.
#include "platform/file/FileHandle.h"
#include "platform/media/ManualClock.h"
#include "platform/media/MediaPlayer.h"
#include "playback/VoiceLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace sonavik;

constexpr std::uint32_t kDataBytes = 10u << 20;
constexpr std::uint64_t kVoiceStart = 1u << 20;
constexpr int kRepetitions = 7;

void appendLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// 16-bit stereo PCM at 44.1 kHz, a sawtooth, 10 MiB of samples.
std::string pcmVoice()
{
    std::string wave = "RIFF";
    appendLittleEndian(wave, 36 + kDataBytes, 4);
    wave += "WAVEfmt ";
    const std::pair<std::uint32_t, int> kFormat[] = {{16, 4}, {1, 2}, {2, 2}, {44100, 4}, {176400, 4}, {4, 2}, {16, 2}};
    for (const auto& [value, bytes] : kFormat)
        appendLittleEndian(wave, value, bytes);
    wave += "data";
    appendLittleEndian(wave, kDataBytes, 4);
    for (std::uint32_t i = 0; i < kDataBytes / 2; ++i)
        appendLittleEndian(wave, (i * 97) & 0xFFFF, 2);
    return wave;
}

bool writeSet(const std::string& path, const std::string& voice)
{
    FileHandle file = FileHandle::createAlwaysForReadWrite(path);
    const std::string junk(kVoiceStart, '\x5a');
    return file.write(junk.data(), junk.size()) == junk.size()
           && file.write(voice.data(), voice.size()) == voice.size();
}

// The file work alone: read the voice from the set, write it to the temporary file.
bool bareCopy(const VoiceRef& voice, const std::string& tempPath)
{
    std::vector<std::byte> bytes(voice.length);
    FileHandle set = FileHandle::openExistingForReading(voice.setPath);
    if (set.seek(static_cast<std::int64_t>(voice.start), SeekFrom::Begin) < 0
        || set.read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    set.close();
    deleteFile(tempPath);
    FileHandle temp = FileHandle::createAlwaysForReadWrite(tempPath);
    return temp.write(bytes.data(), bytes.size()) == bytes.size();
}

bool loadIntoPlayer(MediaPlayer& player, const VoiceRef& voice, const std::string& tempPath)
{
    return loadVoice(player, tempPath, voice, [](const std::string&) {}) && player.isHeld();
}

// The median of kRepetitions runs, in milliseconds; negative when a run failed.
double medianMs(const std::function<bool()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRepetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!run())
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const bool keep = argc > 1;
    const std::filesystem::path dir =
        keep ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "sonavik-load-benchmark";
    std::filesystem::create_directories(dir);
    const std::string setPath = (dir / "load.arc").string();
    const std::string tempPath = (dir / "svk_tmp.wav").string();
    const std::string voiceBytes = pcmVoice();
    if (!writeSet(setPath, voiceBytes)) {
        std::fprintf(stderr, "load_benchmark: cannot write %s\n", setPath.c_str());
        return 1;
    }
    const VoiceRef voice{setPath, kVoiceStart, static_cast<std::uint32_t>(voiceBytes.size()), 1};
    MediaPlayer player(std::make_unique<ManualClock>());

    const double copyMs = medianMs([&] { return bareCopy(voice, tempPath); });
    const double loadMs = medianMs([&] { return loadIntoPlayer(player, voice, tempPath); });
    player.close();
    if (!keep)
        std::filesystem::remove_all(dir);
    if (copyMs < 0 || loadMs < 0) {
        std::fputs("load_benchmark: a run failed\n", stderr);
        return 1;
    }
    std::printf("voice: %zu bytes of 16-bit stereo PCM, median of %d runs\n", voiceBytes.size(), kRepetitions);
    std::printf("bare copy (read from set, write temp file): %8.2f ms\n", copyMs);
    std::printf("loadVoice to an opened player:              %8.2f ms\n", loadMs);
    std::printf("ratio load / copy: %.2f\n", loadMs / copyMs);
    return 0;
}
