// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace sonavik {

enum class SeekFrom { Begin, Current, End };

// The few system calls a FileHandle is built on, so that a test can stand in
// for the operating system. Each call makes exactly one attempt.
class RawFile {
public:
    virtual ~RawFile() = default;

    // As read(2) and write(2): the count transferred, possibly short; 0 at end of
    // file (read); -1 with errno set on failure, EINTR included.
    virtual ssize_t readSome(void* buffer, std::size_t count) = 0;
    virtual ssize_t writeSome(const void* data, std::size_t count) = 0;

    // As lseek(2): the new position, or -1.
    virtual std::int64_t seek(std::int64_t offset, SeekFrom from) = 0;

    // As fdatasync(2): what was written reaches the disk; false on failure.
    // A file held in memory has nothing to flush.
    virtual bool flush() { return true; }
    // As close(2), once: false when the system reports a failure then (a late
    // write error of a network file system, say).
    virtual bool close() { return true; }
};

} // namespace sonavik
