#pragma once

#include "voiceset/Scanner.h"

#include <functional>
#include <optional>
#include <string>

namespace sonavik {

// Opens the set and scans it whole; nothing, with the reason on stderr, when the
// file cannot be opened.
std::optional<ScanResult> scanSetFile(const std::string& setPath, const std::function<bool(int percent)>& onPercent);

} // namespace sonavik
