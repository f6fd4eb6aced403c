#include "cli/SetScan.h"

#include "platform/file/FileHandle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sonavik {

std::optional<ScanResult> scanSetFile(const std::string& setPath, const std::function<bool(int percent)>& onPercent)
{
    FileHandle file = FileHandle::openExistingForReading(setPath);
    if (!file.isOpen()) {
        std::fprintf(stderr, "sonavik-cli: cannot open %s: %s\n", setPath.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    return scanVoices(file, onPercent);
}

} // namespace sonavik
