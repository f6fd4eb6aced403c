// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/PosixFile.h"

#include <fcntl.h>
#include <memory>
#include <string>

namespace sonavik::test {

// Holds the file at `path` open for writing with an exclusive lock, as another
// program that writes and locks it would, and leaves its bytes as they are.
// Null when the file cannot be opened or locked.
inline std::unique_ptr<PosixFile> holdAsWriter(const std::string& path)
{
    PosixFile::Opened file = PosixFile::openLocked(path, O_RDWR, 0, FileLock::Exclusive);
    return file ? std::move(*file) : nullptr;
}

} // namespace sonavik::test
