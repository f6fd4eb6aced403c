// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "voiceset/Scanner.h"

#include <functional>
#include <optional>
#include <string>

namespace sonavik {

// Says on stderr why a set cannot be opened.
void reportOpenError(const FileError& error);

// The scan of the CLI: every voice, by the wide rule when asked.
ScanOptions cliScanOptions(bool wide);

// Opens the set for a scan; a handle that is not open, with the reason on
// stderr, when the file cannot be opened.
FileHandle openSetFile(const std::string& setPath);

// Where the scan stopped when a read failed before the set's end, and why
// ("cannot read set.arc beyond byte 30000: input/output error"); empty when
// none did.
std::string failedReadText(const std::string& setPath, const ScanResult& result);

// Says that on stderr; returns whether a read failed.
bool reportFailedRead(const std::string& setPath, const ScanResult& result);

} // namespace sonavik
