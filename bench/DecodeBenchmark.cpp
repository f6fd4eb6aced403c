// SPDX-License-Identifier: GPL-3.0-or-later
// Times `sonavik-cli extract --decode`, each against the ffmpeg program in the same run:
// - 300 voices of mixed encodings in one set, against ffmpeg run once per voice
//   (the voices extracted first as files), as a user would convert them;
// - one 10-minute WMA 2 voice, against that one ffmpeg run;
// then the peak resident memory of the export of a 1 GiB PCM voice.
//   decode_benchmark CLI [DIR]
// DIR keeps the generated files; without it a temporary folder is used and removed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The count isn't a multiple of the seven encoders below: 300 = 42 * 7 + 6, so the first six get
// 43 voices each and the last 42.
constexpr int kVoices = 300;
constexpr const char* kEncoders[] = {"-c:a pcm_s16le", "-c:a adpcm_ms", "-c:a adpcm_ima_wav",
                                     "-c:a pcm_alaw",  "-c:a mp2",      "-c:a wmav2 -b:a 64k",
                                     "-c:a ac3"};

// The command goes through the shell, so callers may use quotes, redirections and && chains; only
// exit status 0 counts as success.
bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Wall time of the whole command, shell and process start included. A failure is reported on
// stderr and the time is still returned.
double secondsOf(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run(command))
        std::fprintf(stderr, "decode_benchmark: failed: %s\n", command.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first half of an ffmpeg command: the caller appends the encoder options and the output path.
// The two expressions parted by | make two channels, 440 Hz and 660 Hz, and the single quotes keep
// | and the parentheses from the shell.
std::string tone(double seconds)
{
    return "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
           "'aevalsrc=0.5*sin(440*2*PI*t)|0.4*sin(660*2*PI*t):s=44100:d=" +
        std::to_string(seconds) + "' ";
}

// The set of kVoices voices of 2 seconds, the encodings in turn, made once.
bool makeMixedSet(const fs::path& dir)
{
    // Only the file's presence counts, so a change to kVoices or kEncoders takes effect in a kept
    // DIR once mixed.set is deleted.
    if (fs::exists(dir / "mixed.set"))
        return true;
    std::ofstream set(dir / "mixed.set", std::ios::binary);
    // Each encoder is tried once first, so an ffmpeg that lacks one ends this before any voice
    // enters the set.
    for (const char* encoder : kEncoders) {
        if (!run(tone(2.0) + encoder + " " + (dir / "one.wav").string()))
            return false;
    }
    for (int i = 0; i < kVoices; ++i) {
        const std::string one = (dir / "one.wav").string();
        run(tone(2.0) + kEncoders[i % std::size(kEncoders)] + " " + one);
        std::ifstream voice(one, std::ios::binary);
        set << voice.rdbuf();
    }
    return true;
}

// A sparse 1 GiB 16-bit PCM voice of silence.
void makeLargeVoice(const fs::path& path)
{
    constexpr std::uint32_t kBytes = 1u << 30;
    std::ofstream out(path, std::ios::binary);
    const auto le32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // A RIFF size leaves out the 8 bytes of the tag and the size itself.
    le32(kBytes - 8);
    out << "WAVEfmt ";
    le32(16);
    le16(1);
    le16(2);
    le32(44100);
    le32(44100 * 4);
    le16(4);
    le16(16);
    out << "data";
    // The header takes 12 + 24 + 8 = 44 bytes; the remaining 1,073,741,780 are whole 4-byte
    // frames.
    le32(kBytes - 44);
    out.close();
    fs::resize_file(path, kBytes);
}

// wait4 gives the usage of this one child, unmixed with the ffmpeg runs before it. The exec in the
// command makes the program replace the shell, so its own peak is measured, in KiB on Linux.
long peakKiBOf(const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: decode_benchmark CLI [DIR]\n", stderr);
        return 2;
    }
    const std::string cli = argv[1];
    const bool keep = argc > 2;
    const fs::path dir = keep ? fs::path(argv[2]) : fs::temp_directory_path() / "sonavik-decode-bench";
    fs::create_directories(dir);
    if (!run("ffmpeg -version >/dev/null 2>&1") || !makeMixedSet(dir)) {
        std::fputs("decode_benchmark: the ffmpeg program is needed\n", stderr);
        return 1;
    }
    const std::string set = (dir / "mixed.set").string();
    const fs::path files = dir / "files", ours = dir / "ours", theirs = dir / "theirs";
    // Emptied because a kept DIR may hold an earlier run's files, and whatever lies in `files` is
    // converted below.
    for (const fs::path& folder : {files, ours, theirs}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Outside the timing: these are the inputs for ffmpeg.
    run(cli + " extract " + set + " " + files.string());

    const double sonavik = secondsOf(cli + " extract --decode " + set + " " + ours.string());
    // One shell runs all the conversions, stopping at the first failure; the final "true"
    // completes the trailing &&.
    std::string perFile;
    for (const auto& entry : fs::directory_iterator(files))
        perFile += "ffmpeg -nostdin -v error -y -i " + entry.path().string() + " -c:a pcm_s16le " +
            (theirs / entry.path().filename()).string() + " && ";
    const double ffmpeg = secondsOf(perFile + "true");
    std::printf("%d mixed voices: extract --decode %.2f s, ffmpeg per file %.2f s: %.1f times faster\n", kVoices,
                sonavik, ffmpeg, ffmpeg / sonavik);

    const fs::path wma = dir / "wma10min.wav";
    if (!fs::exists(wma))
        run(tone(600) + "-c:a wmav2 -b:a 128k " + wma.string());
    fs::remove_all(ours);
    fs::create_directories(ours);
    const double ourWma = secondsOf(cli + " extract --decode " + wma.string() + " " + ours.string());
    const double theirWma = secondsOf("ffmpeg -nostdin -v error -y -i " + wma.string() + " -c:a pcm_s16le " +
                                      (theirs / "wma.wav").string());
    // ffmpeg's time over ours: 1.00 is equal speed, 0.50 means the export took twice as long.
    std::printf("10-minute WMA 2 voice: extract --decode %.2f s, ffmpeg %.2f s: %.2f of ffmpeg's speed\n", ourWma,
                theirWma, theirWma / ourWma);

    const fs::path large = dir / "large.wav";
    makeLargeVoice(large);
    fs::remove_all(ours);
    fs::create_directories(ours);
    const long peak = peakKiBOf(cli + " extract --decode " + large.string() + " " + ours.string());
    std::printf("1 GiB PCM voice: peak resident memory of its export %.1f MiB\n", static_cast<double>(peak) / 1024);
    // Removed even from a kept DIR, since it is made anew in every run.
    fs::remove(large);
    fs::remove_all(ours);
    if (!keep)
        fs::remove_all(dir);
    return 0;
}
