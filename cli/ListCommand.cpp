#include "cli/ListCommand.h"

#include "cli/ProgressBar.h"
#include "cli/SetScan.h"
#include "voiceset/VoiceTable.h"

#include <cstdio>

namespace sonavik {

int runList(const std::string& setPath)
{
    ProgressBar bar("scanning");
    const std::optional<ScanResult> scan = scanSetFile(setPath, [&bar](int percent) {
        bar.show(percent);
        return true;
    });
    bar.clear();
    if (!scan)
        return 1;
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
