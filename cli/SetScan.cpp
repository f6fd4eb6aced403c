// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SetScan.h"
#include "cli/QuotedName.h"

#include <cstdio>

namespace sonavik {

// Opens a voice set for the CLI's commands and puts failures into words on stderr. openSetFile
// returns either an open handle or, once reportOpenError has printed the reason, an empty one, so
// its caller need only test the handle. After a scan, failedReadText turns the read failure held
// in the result into text, and reportFailedRead prints it.
void reportOpenError(const FileError& error)
{
    // Keeps the quoted name alive for the whole switch, since path points into it.
    const std::string quoted = quotedName(error.path());
    const char* path = quoted.c_str();
    switch (error.kind()) {
    case FileErrorKind::InUse:
        std::fprintf(stderr, "sonavik-cli: %s is in use by another program\n", path);
        break;
    case FileErrorKind::NotARegularFile:
        std::fprintf(stderr, "sonavik-cli: %s is not a regular file\n", path);
        break;
    case FileErrorKind::SizeUnknown:
        std::fprintf(stderr, "sonavik-cli: the size of %s cannot be read\n", path);
        break;
    default:
        std::fprintf(stderr, "sonavik-cli: cannot open %s: %s\n", path, error.reason().c_str());
        break;
    }
}

ScanOptions cliScanOptions(bool wide)
{
    ScanOptions options;
    options.wide = wide;
    options.limit = kNoVoiceLimit;
    return options;
}

FileHandle openSetFile(const std::string& setPath)
{
    FileResult<FileHandle> file = FileHandle::openExistingForReading(setPath);
    if (!file) {
        reportOpenError(file.error());
        return {};
    }
    return std::move(*file);
}

std::string failedReadText(const std::string& setPath, const ScanResult& result)
{
    if (!result.readFailure)
        return {};
    return "cannot read " + setPath + " beyond byte " + std::to_string(result.readFailedAt) + ": " +
        result.readFailure->reason();
}

bool reportFailedRead(const std::string& setPath, const ScanResult& result)
{
    // The path is quoted here because failedReadText puts it into the text as given.
    if (result.readFailure)
        std::fprintf(stderr, "sonavik-cli: %s\n", failedReadText(quotedName(setPath), result).c_str());
    return result.readFailure.has_value();
}

} // namespace sonavik
