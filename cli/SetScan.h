// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "voiceset/Scanner.h"
#include "voiceset/VoiceSetFile.h"

#include <functional>
#include <optional>
#include <string>

namespace sonavik {

// Opens the set for a scan; a handle that is not open, with the reason on
// stderr, when the file cannot be opened.
FileHandle openSetFile(const std::string& setPath);

// A whole scan of a set: which file it read and the voices it found there.
struct SetScan {
    VoiceSetFile set;
    ScanResult result;
};

// Scans the open set, which `setPath` names, whole; nothing, with the reason
// on stderr, when which file it is cannot be told.
std::optional<SetScan> scanSet(FileHandle& set, const std::string& setPath,
                               const std::function<bool(int percent)>& onPercent);

// Opens the set and scans it whole; nothing, with the reason on stderr, when the
// file cannot be opened.
std::optional<SetScan> scanSetFile(const std::string& setPath, const std::function<bool(int percent)>& onPercent);

// Says on stderr where the scan stopped when a read failed before the set's
// end; returns whether it did.
bool reportFailedRead(const std::string& setPath, const ScanResult& result);

} // namespace sonavik
