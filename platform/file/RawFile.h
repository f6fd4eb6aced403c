// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileIdentity.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sonavik {

enum class SeekFrom { Begin, Current, End };

// The outcome of one system call: a count or a position, or the errno value
// of its failure, handed back as a value.
struct RawResult {
    std::int64_t value = 0;
    int error = 0; // 0 on success

    static RawResult failed(int code) { return {-1, code}; }
    bool ok() const { return error == 0; }
};

// The few system calls a FileHandle is built on, so that a test can stand in
// for the operating system. Each call makes exactly one attempt.
class RawFile {
public:
    virtual ~RawFile() = default;

    // As read(2) and write(2): the count transferred, possibly short; 0 at end of
    // file (read); a failure carries its errno value, EINTR included.
    virtual RawResult readSome(void* buffer, std::size_t count) = 0;
    virtual RawResult writeSome(const void* data, std::size_t count) = 0;

    // As lseek(2): the new position.
    virtual RawResult seek(std::int64_t offset, SeekFrom from) = 0;

    // As pread(2): a read at `offset`. A file of the system leaves its
    // position alone; this stand-in for others seeks there first.
    virtual RawResult readSomeAt(void* buffer, std::size_t count, std::int64_t offset)
    {
        const RawResult moved = seek(offset, SeekFrom::Begin);
        return moved.ok() ? readSome(buffer, count) : moved;
    }
    // Whether readSomeAt may run on several threads at once and beside the
    // other calls, as pread(2) may.
    virtual bool readsAtOffsetsAlongside() const { return false; }

    // As posix_fadvise(2) with POSIX_FADV_SEQUENTIAL: the file will be read
    // front to back, so the system may read further ahead. Only a hint.
    virtual void adviseSequential() {}
    // As copy_file_range(2) from this file's `offset` to the position of
    // `target`, which moves on: the count copied, possibly short; 0 at the end
    // of this file. Files that cannot be copied so refuse with ENOSYS (as a file
    // in memory), EXDEV or EINVAL, and those the kernel would copy no faster
    // than reads and writes with EOPNOTSUPP; they are copied through memory.
    virtual RawResult copySomeTo(RawFile& target, std::size_t count, std::int64_t offset)
    {
        static_cast<void>(target);
        static_cast<void>(count);
        static_cast<void>(offset);
        return RawResult::failed(ENOSYS);
    }
    // As sync_file_range(2) with SYNC_FILE_RANGE_WRITE: the system starts
    // writing out what was written, without waiting. Only a hint.
    virtual void startWriteBack() {}
    // As fdatasync(2): what was written reaches the disk; 0 or the errno value.
    // A file held in memory has nothing to flush.
    virtual int flush() { return 0; }
    // As fstat(2): the file's device, inode and time of its last write (the
    // size is the handle's to find); 0 or the errno value. A file in memory is
    // always the same file and leaves them 0.
    virtual int identify(FileIdentity& identity) const
    {
        static_cast<void>(identity);
        return 0;
    }
    // As linkat(2) of the open file: gives a file made with no name a name in
    // its folder; 0 or the errno value (EEXIST when the name is taken). A file
    // in memory has no folder to be named in.
    virtual int link(const std::string& path)
    {
        static_cast<void>(path);
        return ENOTSUP;
    }
    // As fchmod(2): sets the permission bits; 0 or the errno value.
    virtual int setMode(unsigned mode)
    {
        static_cast<void>(mode);
        return ENOTSUP;
    }
    // As fsetxattr(2) and fremovexattr(2) of the extended attribute `name`
    // (a "user." one): marks the file as a program's own, or takes the mark
    // off; 0 or the errno value (ENOTSUP where the file system keeps none).
    virtual int setMark(const std::string& name)
    {
        static_cast<void>(name);
        return ENOTSUP;
    }
    virtual int clearMark(const std::string& name)
    {
        static_cast<void>(name);
        return ENOTSUP;
    }
    // As close(2) of a duplicate of the descriptor: what a close reports of a
    // late write failure, while the file stays open and locked; 0 or the errno
    // value.
    virtual int closeDuplicate() { return 0; }
    // As close(2), once: the errno value when the system reports a failure
    // then (a late write error of a network file system, say), else 0.
    virtual int close() { return 0; }
};

} // namespace sonavik
