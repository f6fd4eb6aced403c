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
    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    const std::optional<ScanResult> scan = scanSetFile(setPath, [showProgress](int percent) {
        if (showProgress)
            showProgressBar(percent);
        return true;
    });
    if (!scan)
        return 1;
    if (showProgress)
        clearProgressBar();
    const ScanResult& result = *scan;

    for (std::size_t i = 0; i < result.hits.size(); ++i) {
        const VoiceHit& hit = result.hits[i];
        std::printf("%zu %llu %lu\n", i + 1, static_cast<unsigned long long>(hit.start),
                    static_cast<unsigned long>(hit.length));
    }
    if (result.limitReached)
        std::fprintf(stderr, "sonavik-cli: stopped at the limit of %zu voices\n", kVoiceCapacity);
    return 0;
}

} // namespace sonavik
