// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SetScan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sonavik {

namespace {

void reportOpenError(const std::string& setPath, OpenError error)
{
    const char* path = setPath.c_str();
    switch (error) {
    case OpenError::InUse:
        std::fprintf(stderr, "sonavik-cli: %s is in use by another program\n", path);
        break;
    case OpenError::NotARegularFile:
        std::fprintf(stderr, "sonavik-cli: %s is not a regular file\n", path);
        break;
    case OpenError::SizeUnknown:
        std::fprintf(stderr, "sonavik-cli: the size of %s cannot be read\n", path);
        break;
    case OpenError::None:
    case OpenError::System:
        std::fprintf(stderr, "sonavik-cli: cannot open %s: %s\n", path, std::strerror(errno));
        break;
    }
}

} // namespace

FileHandle openSetFile(const std::string& setPath)
{
    FileHandle file = FileHandle::openExistingForReading(setPath);
    if (!file.isOpen())
        reportOpenError(setPath, file.openError());
    return file;
}

std::optional<ScanResult> scanSetFile(const std::string& setPath, const std::function<bool(int percent)>& onPercent)
{
    FileHandle file = openSetFile(setPath);
    if (!file.isOpen())
        return std::nullopt;
    return scanVoices(file, onPercent);
}

bool reportFailedRead(const std::string& setPath, const ScanResult& result)
{
    if (result.readFailed)
        std::fprintf(stderr, "sonavik-cli: cannot read %s beyond byte %llu\n", setPath.c_str(),
                     static_cast<unsigned long long>(result.readFailedAt));
    return result.readFailed;
}

} // namespace sonavik
