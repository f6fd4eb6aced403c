// SPDX-License-Identifier: GPL-3.0-or-later
// Times the voices that play through the FFmpeg module, each against a
// baseline in the same run:
// - a 10 MiB WMA 2 and a 10 MiB AC-3 voice, made by the ffmpeg program: from
//   open() to the first frame handed to the output, against a bare copy of
//   the voice's bytes into another file; then the peak resident memory while
//   the whole WMA voice plays;
// - the start of `sonavik-cli list` on a small file, which loads no FFmpeg,
//   against the same of BASELINE, a sonavik-cli built without the FFmpeg
//   route, and what loading the module would add.
//   ffmpeg_benchmark CLI BASELINE [DIR]
// DIR keeps the generated files; without it a temporary folder is used and removed.
#include "audio/FfmpegModule.h"
#include "audio/MediaPlayer.h"
#include "bench/BenchSupport.h"
#include "bench/DrainedPlayer.h"
#include "platform/file/FileHandle.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

constexpr std::uint64_t kVoiceBytes = 10u << 20;
constexpr std::size_t kCopyBytes = 1u << 20;
constexpr std::size_t kDeviceFrames = 1024;
constexpr int kRepetitions = 7;
constexpr int kStarts = 21;

// A voice of about kVoiceBytes in the encoding, made once and kept in DIR.
bool makeVoice(const std::string& path, const char* encoder, int bitsPerSecond)
{
    std::error_code error;
    if (const auto size = std::filesystem::file_size(path, error); !error && size > kVoiceBytes / 2)
        return true;
    const long seconds = static_cast<long>(kVoiceBytes * 8 / static_cast<std::uint64_t>(bitsPerSecond));
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "'aevalsrc=0.5*sin(440*2*PI*t)|0.4*sin(660*2*PI*t):s=44100:d=" +
        std::to_string(seconds) + "' " + encoder + " -b:a " + std::to_string(bitsPerSecond) + " " + path;
    return std::system(command.c_str()) == 0;
}

bool bareCopy(const std::string& path, const std::string& copyPath)
{
    std::vector<char> buffer(kCopyBytes);
    FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
    FileResult<FileHandle> copy = FileHandle::createAlwaysForReadWrite(copyPath);
    if (!file || !copy)
        return false;
    for (;;) {
        const FileResult<std::size_t> got = file->read(buffer.data(), buffer.size());
        if (!got)
            return false;
        if (*got == 0)
            return true;
        if (!copy->write(buffer.data(), *got))
            return false;
    }
}

bool openToFirstFrame(DrainedPlayer& device, const std::string& path)
{
    device.player.setFileName(path);
    if (!device.player.open() || !device.player.play())
        return false;
    device.output->pull(1);
    const bool sounding = device.player.mode() == PlayerMode::Playing;
    device.player.close();
    return sounding;
}

double medianMs(const std::function<bool()>& run, int repetitions = kRepetitions)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const double seconds = secondsOf(run);
        if (seconds < 0)
            return -1;
        times.push_back(1000 * seconds);
    }
    return median(times);
}

bool reportFirstFrame(DrainedPlayer& device, const char* name, const std::string& path, const std::string& copyPath)
{
    const double copyMs = medianMs([&] { return bareCopy(path, copyPath); });
    const double firstMs = medianMs([&] { return openToFirstFrame(device, path); });
    if (copyMs < 0 || firstMs < 0)
        return false;
    std::printf("10 MiB %-5s voice: bare copy %8.2f ms, open to first frame %7.2f ms, ratio %.3f\n", name, copyMs,
                firstMs, firstMs / copyMs);
    return true;
}

bool reportPlayWhole(DrainedPlayer& device, const std::string& path)
{
    const double before = peakResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    device.player.setFileName(path);
    if (!device.player.open() || !device.player.play())
        return false;
    const std::int32_t length = *device.player.length();
    while (device.player.mode() == PlayerMode::Playing)
        device.output->pull(kDeviceFrames);
    const std::int32_t end = device.player.position();
    device.player.close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("WMA voice of %.3f s played to %.3f s in %.2f s; peak RSS %.1f MiB (%.1f MiB before it played)\n",
                length / 1000.0, end / 1000.0, seconds, peakResidentMiB(), before);
    // FFmpeg may deliver a few frames fewer than the fact chunk counts.
    return end > length - 1000;
}

bool runQuietly(const std::vector<std::string>& arguments)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool reportStart(const std::string& cli, const std::string& baseline, const std::filesystem::path& dir)
{
    const std::string small = (dir / "small.wav").string();
    if (std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=d=1 -c:a pcm_s16le " + small).c_str()) != 0)
        return false;
    std::vector<double> baselineMs;
    std::vector<double> listMs;
    // In turns, so that a change of the machine's load touches both alike.
    for (int i = 0; i < kStarts; ++i) {
        baselineMs.push_back(1000 * secondsOf([&] { return runQuietly({baseline, "list", small}); }));
        listMs.push_back(1000 * secondsOf([&] { return runQuietly({cli, "list", small}); }));
    }
    const double moduleMs = secondsOf([] { return ffmpegModule(0).ok(); }) * 1000;
    if (*std::min_element(baselineMs.begin(), baselineMs.end()) < 0 ||
        *std::min_element(listMs.begin(), listMs.end()) < 0)
        return false;
    std::printf("sonavik-cli list of a small file: baseline %.2f ms, this one %.2f ms, ratio %.3f; "
                "loading the FFmpeg module would add %.2f ms\n",
                median(baselineMs), median(listMs), median(listMs) / median(baselineMs), moduleMs);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: ffmpeg_benchmark CLI BASELINE [DIR]\n", stderr);
        return 2;
    }
    const std::string cli = argv[1];
    const std::string baseline = argv[2];
    const BenchFolder folder(argc - 2, argv + 2, "sonavik-ffmpeg-benchmark");
    const std::string wma = (folder.path() / "wma2.wav").string();
    const std::string ac3 = (folder.path() / "ac3.wav").string();
    const std::string copy = (folder.path() / "copy.bin").string();
    // The start first, before this process has loaded the module.
    bool ok = reportStart(cli, baseline, folder.path()) && makeVoice(wma, "-c:a wmav2", 128000) &&
        makeVoice(ac3, "-c:a ac3", 192000);
    DrainedPlayer device;
    ok = ok && reportPlayWhole(device, wma) && reportFirstFrame(device, "WMA 2", wma, copy) &&
        reportFirstFrame(device, "AC-3", ac3, copy);
    if (!ok) {
        std::fputs("ffmpeg_benchmark: a run failed\n", stderr);
        return 1;
    }
    return 0;
}
