// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "voiceset/VoiceSetFile.h"

#include <string>

namespace sonavik::test {

// The set at `path` as a scan that began now would find it; a file that
// cannot be opened has an identity of zeros, so every read of it fails.
inline VoiceSetFile scannedSet(const std::string& path)
{
    FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
    const FileResult<FileIdentity> identity = file ? file->identity() : FileResult<FileIdentity>(file.error());
    return {path, identity ? *identity : FileIdentity()};
}

} // namespace sonavik::test
