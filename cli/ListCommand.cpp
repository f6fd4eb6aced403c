// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ListCommand.h"

#include "cli/ProgressBar.h"
#include "cli/SetScan.h"
#include "voiceset/VoiceTable.h"

#include <cstdio>

namespace sonavik {

int runList(const std::string& setPath)
{
    FileHandle set = openSetFile(setPath);
    return set.isOpen() ? runList(set, setPath) : 1;
}

int runList(FileHandle& set, const std::string& setPath)
{
    ProgressBar bar("scanning");
    const ScanResult result = scanVoices(set, [&bar](int percent) {
        bar.show(percent);
        return true;
    });
    bar.clear();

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
