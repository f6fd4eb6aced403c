// SPDX-License-Identifier: GPL-3.0-or-later
// Times bringing a voice to the sound device, each against a bare file
// operation on the same bytes in the same run:
// - the player alone, the voice file already in place: from open() to the
//   first frame handed to the output, for a 10 MiB and a 1 GiB PCM voice,
//   against a bare read of the file; then the peak resident memory while the
//   whole 1 GiB voice plays;
// - loadVoice of a 10 MiB voice from a set, to the first frame handed to the
//   output, against a bare copy of the same bytes from the set into the file.
//   load_benchmark [DIR]
// DIR keeps the generated files; without it a temporary folder is used and removed.
#include "audio/MediaPlayer.h"
#include "bench/BenchSupport.h"
#include "bench/CopyBench.h"
#include "bench/DrainedPlayer.h"
#include "platform/file/FileHandle.h"
#include "playback/VoiceLoader.h"
#include "voiceset/VoiceTable.h"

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
using namespace sonavik::bench;

constexpr std::uint32_t kSmallDataBytes = 10u << 20;
constexpr std::uint32_t kLargeDataBytes = 1u << 30;
constexpr std::uint64_t kVoiceStart = 1u << 20;
constexpr std::size_t kWriteBytes = 1u << 20;
constexpr std::size_t kDeviceFrames = 1024;
constexpr int kRepetitions = 7;

void appendLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The 44-byte header of 16-bit stereo PCM at 44.1 kHz.
std::string pcmHeader(std::uint32_t dataBytes)
{
    std::string wave = "RIFF";
    appendLittleEndian(wave, 36 + dataBytes, 4);
    wave += "WAVEfmt ";
    const std::pair<std::uint32_t, int> kFormat[] = {{16, 4}, {1, 2}, {2, 2}, {44100, 4}, {176400, 4}, {4, 2}, {16, 2}};
    for (const auto& [value, bytes] : kFormat)
        appendLittleEndian(wave, value, bytes);
    wave += "data";
    appendLittleEndian(wave, dataBytes, 4);
    return wave;
}

// A sawtooth, `bytes` long, starting at sample `first`.
std::string sawtooth(std::uint32_t first, std::size_t bytes)
{
    std::string samples;
    samples.reserve(bytes);
    for (std::uint32_t i = first; samples.size() < bytes; ++i)
        appendLittleEndian(samples, (i * 97) & 0xFFFF, 2);
    return samples;
}

// Writes `lead` junk bytes, then the voice a megabyte at a time; keeps a file
// of the right size from an earlier run.
bool writeVoiceFile(const std::string& path, std::size_t lead, std::uint32_t dataBytes)
{
    const std::string header = pcmHeader(dataBytes);
    std::error_code error;
    if (std::filesystem::file_size(path, error) == lead + header.size() + dataBytes)
        return true;
    FileResult<FileHandle> file = FileHandle::createAlwaysForReadWrite(path);
    const std::string junk(lead, '\x5a');
    if (!file || !file->write(junk.data(), junk.size()) || !file->write(header.data(), header.size()))
        return false;
    for (std::size_t done = 0; done < dataBytes; done += kWriteBytes) {
        const std::string samples =
            sawtooth(static_cast<std::uint32_t>(done / 2), std::min<std::size_t>(kWriteBytes, dataBytes - done));
        if (!file->write(samples.data(), samples.size()))
            return false;
    }
    return true;
}

// The file work alone: read every byte of the file.
bool bareRead(const std::string& path)
{
    std::vector<char> buffer(kWriteBytes);
    FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
    if (!file)
        return false;
    const FileResult<std::uint64_t> size = file->size();
    std::uint64_t done = 0;
    for (FileResult<std::size_t> got = 1; got && *got > 0; done += *got)
        got = file->read(buffer.data(), buffer.size());
    return size && *size > 0 && done == *size;
}

bool openToFirstFrame(DrainedPlayer& device, const std::string& path)
{
    device.player.setFileName(path);
    if (!device.player.open() || !device.player.play())
        return false;
    device.output->pull(1);
    const bool sounding = device.player.position() == 0 && device.player.mode() == PlayerMode::Playing;
    device.player.close();
    return sounding;
}

// The file work alone: read the voice from the set, write it to the temporary file.
bool bareCopy(const VoiceTable& table, const std::string& tempPath)
{
    const VoiceRange& voice = table[0];
    std::vector<std::byte> bytes(voice.length);
    FileResult<FileHandle> set = FileHandle::openExistingForReading(table.set.path);
    if (!set || !set->seek(static_cast<std::int64_t>(voice.start), SeekFrom::Begin))
        return false;
    const FileResult<std::size_t> read = set->read(bytes.data(), bytes.size());
    if (!read || *read != bytes.size())
        return false;
    (void)set->close();
    (void)deleteFile(tempPath);
    FileResult<FileHandle> temp = FileHandle::createAlwaysForReadWrite(tempPath);
    return temp && temp->write(bytes.data(), bytes.size());
}

bool loadToFirstFrame(DrainedPlayer& device, const VoiceTable& table, TempVoiceFile& temp)
{
    if (!loadVoice(device.player, temp, table.set, table[0], [](sonavik::LoadStep) {}) || !device.player.isHeld())
        return false;
    if (!device.player.play())
        return false;
    device.output->pull(1);
    return true;
}

// The median of kRepetitions runs, in milliseconds; negative when a run failed.
double medianMs(const std::function<bool()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRepetitions; ++i) {
        const double seconds = secondsOf(run);
        if (seconds < 0)
            return -1;
        times.push_back(1000 * seconds);
    }
    return median(times);
}

// Plays the whole voice; the seconds it took, negative when it did not end.
double playWhole(DrainedPlayer& device, const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    device.player.setFileName(path);
    if (!device.player.open() || !device.player.play())
        return -1;
    while (device.player.mode() == PlayerMode::Playing)
        device.output->pull(kDeviceFrames);
    const bool whole = device.player.position() == *device.player.length();
    device.player.close();
    return whole ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1;
}

bool reportFirstFrame(DrainedPlayer& device, const char* name, const std::string& path)
{
    bareRead(path);
    const double readMs = medianMs([&] { return bareRead(path); });
    const double firstMs = medianMs([&] { return openToFirstFrame(device, path); });
    if (readMs < 0 || firstMs < 0)
        return false;
    std::printf("%s voice file: bare read %9.2f ms, open to first frame %7.3f ms, ratio %.4f\n", name, readMs, firstMs,
                firstMs / readMs);
    return true;
}

bool reportPlayer(const std::filesystem::path& dir)
{
    const std::string large = (dir / "large.wav").string();
    const std::string small = (dir / "small.wav").string();
    if (!writeVoiceFile(large, 0, kLargeDataBytes) || !writeVoiceFile(small, 0, kSmallDataBytes))
        return false;
    DrainedPlayer device;
    const double before = peakResidentMiB();
    const double seconds = playWhole(device, large);
    if (seconds < 0)
        return false;
    std::printf("1 GiB voice played whole in %.2f s; peak RSS %.1f MiB (%.1f MiB before it played)\n", seconds,
                peakResidentMiB(), before);
    return reportFirstFrame(device, "10 MiB", small) && reportFirstFrame(device, "1 GiB ", large);
}

bool reportLoad(const std::filesystem::path& dir)
{
    const std::string setPath = (dir / "load.arc").string();
    TempVoiceFile temp(dir.string(), "svk_tmp.wav");
    const std::string tempPath = temp.path();
    if (!writeVoiceFile(setPath, kVoiceStart, kSmallDataBytes))
        return false;
    const VoiceTable table{scannedSet(setPath),
                           {{kVoiceStart, static_cast<std::uint32_t>(pcmHeader(0).size() + kSmallDataBytes)}}};
    DrainedPlayer device;
    const double copyMs = medianMs([&] { return bareCopy(table, tempPath); });
    const double loadMs = medianMs([&] { return loadToFirstFrame(device, table, temp); });
    device.player.close();
    if (copyMs < 0 || loadMs < 0)
        return false;
    std::printf("10 MiB voice from a set: bare copy %.2f ms, loadVoice to first frame %.2f ms, ratio %.2f\n", copyMs,
                loadMs, loadMs / copyMs);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchFolder folder(argc, argv, "sonavik-load-benchmark");
    std::printf("16-bit stereo PCM at 44.1 kHz; times are medians of %d runs\n", kRepetitions);
    // The player first, so that the peak memory it reports is its own.
    const bool ok = reportPlayer(folder.path()) && reportLoad(folder.path());
    if (!ok) {
        std::fputs("load_benchmark: a run failed\n", stderr);
        return 1;
    }
    return 0;
}
