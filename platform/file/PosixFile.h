// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/RawFile.h"

#include <memory>
#include <string>

namespace sonavik {

// A RawFile over a POSIX file descriptor that holds an exclusive flock for
// as long as it is open, so that no other locking opener shares the file.
class PosixFile final : public RawFile {
public:
    // Opens with open(2) flags and mode and takes the lock without waiting.
    // Returns null when either fails, with `error` and errno telling why.
    static std::unique_ptr<PosixFile> openLocked(const std::string& path, int flags, int mode, OpenError& error);
    // Opens an existing regular file or block device for reading, locked, and
    // never blocks; as FileHandle::openExistingForReading.
    static std::unique_ptr<PosixFile> openSetLocked(const std::string& path, OpenError& error);
    // Creates a file that does not exist yet (errno EEXIST when the name is
    // taken) and locks it; a file it created but could not lock is removed.
    static std::unique_ptr<PosixFile> createNewLocked(const std::string& path, OpenError& error);

    ~PosixFile() override;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    ssize_t readSome(void* buffer, std::size_t count) override;
    ssize_t writeSome(const void* data, std::size_t count) override;
    std::int64_t seek(std::int64_t offset, SeekFrom from) override;
    bool flush() override;
    bool close() override;

    // Cuts the file to length 0.
    bool truncate();

private:
    explicit PosixFile(int fd) : m_fd(fd) {}

    OpenError lock();
    OpenError checkSetFile();

    int m_fd;
};

} // namespace sonavik
