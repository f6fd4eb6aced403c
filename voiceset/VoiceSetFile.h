// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileIdentity.h"

#include <string>

namespace sonavik {

// The voice-set file as its scan found it: the path it was opened by and which
// file that was then (FileHandle::identity before the scan read it), so that a
// later read of a voice can tell a changed or replaced set from the one scanned.
struct VoiceSetFile {
    std::string path;
    FileIdentity identity;
};

} // namespace sonavik
