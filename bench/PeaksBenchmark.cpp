// SPDX-License-Identifier: GPL-3.0-or-later
// Times the voice list's waveform and its seeking, each against a baseline in the same run:
// - the peaks of a 10-minute voice in PCM, IMA ADPCM, MPEG Layer III and WMA 2
//   against a bare decode of the same voice through the same decoder, in turns;
//   the ratio is the peaks' speed over the decode's;
// - the time from a seek of a playing voice to the first frame at its new place,
//   for the same voices, at a few places.
//   peaks_benchmark [DIR]
// DIR keeps the voices, made by the ffmpeg program; without it a temporary folder is used and removed.
#include "audio/MediaPlayer.h"
#include "audio/VoicePeaks.h"
#include "audio/WaveDecoder.h"
#include "bench/BenchSupport.h"
#include "bench/DrainedPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

constexpr int kSeconds = 600;
constexpr int kTurns = 5;
constexpr std::size_t kChunkFrames = 8192;

struct VoiceKind {
    const char* name;
    const char* file;
    const char* encoder; // ffmpeg's options
};

const VoiceKind kKinds[] = {
    {"PCM 16-bit", "pcm.wav", "-c:a pcm_s16le"},
    {"IMA ADPCM", "ima.wav", "-c:a adpcm_ima_wav"},
    {"MPEG III", "mp3.wav", "-c:a libmp3lame -b:a 128k"},
    {"WMA 2", "wma2.wav", "-c:a wmav2 -b:a 128k"},
};

// A stereo voice of kSeconds at 44100 Hz, made once and kept in DIR.
bool makeVoice(const std::string& path, const char* encoder)
{
    if (std::filesystem::exists(path))
        return true;
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "'aevalsrc=0.5*sin(440*2*PI*t)*sin(0.5*PI*t)|0.4*sin(660*2*PI*t):s=44100:d=" +
        std::to_string(kSeconds) + "' " + encoder + " " + path;
    return std::system(command.c_str()) == 0;
}

bool bareDecode(const std::string& path)
{
    DecoderResult decoder = openWaveDecoder(path);
    if (!decoder)
        return false;
    std::vector<float> samples(kChunkFrames * static_cast<std::size_t>((*decoder)->channels()));
    std::uint64_t frames = 0;
    while (const std::size_t got = (*decoder)->read(samples.data(), kChunkFrames))
        frames += got;
    return frames > 0;
}

bool peaks(const std::string& path)
{
    DecoderResult decoder = openWaveDecoder(path);
    if (!decoder)
        return false;
    std::size_t columns = 0;
    const PeaksEnd end = readPeaks(**decoder, [&](const std::vector<PeakColumn>& done) {
        columns = done.size();
        return true;
    });
    return end == PeaksEnd::Complete && columns == kPeakColumns;
}

bool reportPeaks(const VoiceKind& kind, const std::string& path)
{
    std::vector<double> decodeMs;
    std::vector<double> peaksMs;
    // In turns, so that a change of the machine's load touches both alike.
    for (int turn = 0; turn < kTurns; ++turn) {
        decodeMs.push_back(1000 * secondsOf([&] { return bareDecode(path); }));
        peaksMs.push_back(1000 * secondsOf([&] { return peaks(path); }));
        if (decodeMs.back() < 0 || peaksMs.back() < 0)
            return false;
    }
    std::printf("%-10s 10-minute voice: bare decode %8.1f ms, peaks %8.1f ms, speed ratio %.3f\n", kind.name,
                median(decodeMs), median(peaksMs), median(decodeMs) / median(peaksMs));
    return true;
}

// From the seek to the first frame at the new place, as the device would get it, at places across the voice.
bool reportSeek(const VoiceKind& kind, const std::string& path)
{
    DrainedPlayer device;
    device.player.setFileName(path);
    if (!device.player.open() || !device.player.play())
        return false;
    device.output->pull(1);
    std::vector<double> seekMs;
    for (const int share : {50, 10, 90, 30, 70, 0, 99}) {
        seekMs.push_back(1000 * secondsOf([&] {
                             (void)device.player.seek(kSeconds * 10 * share);
                             device.output->pull(1);
                             return device.player.mode() == PlayerMode::Playing;
                         }));
        if (seekMs.back() < 0)
            return false;
    }
    device.player.close();
    std::printf("%-10s seek to the first frame there: median %.2f ms, worst %.2f ms\n", kind.name, median(seekMs),
                *std::max_element(seekMs.begin(), seekMs.end()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchFolder folder(argc, argv, "sonavik-peaks-benchmark");
    bool ok = true;
    for (const VoiceKind& kind : kKinds) {
        const std::string path = (folder.path() / kind.file).string();
        ok = ok && makeVoice(path, kind.encoder) && reportPeaks(kind, path) && reportSeek(kind, path);
    }
    if (!ok) {
        std::fputs("peaks_benchmark: a run failed\n", stderr);
        return 1;
    }
    return 0;
}
