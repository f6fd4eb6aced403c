#include "cli/ListCommand.h"

#include "cli/SetScan.h"
#include "voiceset/VoiceTable.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace sonavik {

namespace {

constexpr int kBarWidth = 40;

void showProgressBar(int percent)
{
    const int filled = percent * kBarWidth / 100;
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(stderr, "\rscanning [%s] %3d%%", bar.c_str(), percent);
    std::fflush(stderr);
}

void clearProgressBar()
{
    std::fprintf(stderr, "\r%*s\r", kBarWidth + 20, "");
    std::fflush(stderr);
}

} // namespace

int runList(const std::string& setPath)
{
    FileHandle set = openSetFile(setPath);
    return set.isOpen() ? runList(set, setPath) : 1;
}

int runList(FileHandle& set, const std::string& setPath)
{
    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    const ScanResult result = scanVoices(set, [showProgress](int percent) {
        if (showProgress)
            showProgressBar(percent);
        return true;
    });
    if (showProgress)
        clearProgressBar();

    for (std::size_t i = 0; i < result.hits.size(); ++i) {
        const VoiceHit& hit = result.hits[i];
        std::printf("%zu %llu %lu\n", i + 1, static_cast<unsigned long long>(hit.start),
                    static_cast<unsigned long>(hit.length));
    }
    if (result.limitReached)
        std::fprintf(stderr, "sonavik-cli: stopped at the limit of %zu voices\n", kVoiceCapacity);
    // The list comes first, so that on a terminal the reason is the last line.
    std::fflush(stdout);
    return reportFailedRead(setPath, result) ? 1 : 0;
}

} // namespace sonavik
