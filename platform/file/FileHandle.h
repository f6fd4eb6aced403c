// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileResult.h"
#include "platform/file/RawFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sonavik {

// An open file, or none. Move-only; closes the file when destroyed. Every
// failure is a FileError with the system's reason and the handle's path.
// Every operation on a handle that is not open fails (EBADF).
class FileHandle {
public:
    // An existing file, for reading only, shared with other readers: it takes
    // a shared lock, so the open fails (InUse) only while a writer holds the
    // file's exclusive lock, and a writer that locks is refused meanwhile;
    // this holds for a writer's flock and for its fcntl or lockf write lock
    // on any part of the file alike.
    // Never blocks: only a regular file whose size can be had or a block
    // device (its size is the position of its end) is opened; anything else
    // fails (NotARegularFile, SizeUnknown).
    static FileResult<FileHandle> openExistingForReading(const std::string& path);
    // The same for `name` in the open folder `folder`, never through a
    // symbolic link (ELOOP). `path` names the file in failures.
    static FileResult<FileHandle> openExistingForReadingIn(int folder, const std::string& name,
                                                           const std::string& path);

    // Creates the file or empties an existing one (mode 0666 less the umask),
    // for reading and writing, shared with no other opener. An existing file
    // that another opener holds is left as it is and the open fails (InUse).
    static FileResult<FileHandle> createAlwaysForReadWrite(const std::string& path);

    // Creates a file that does not exist yet (mode 0666 less the umask), for
    // reading and writing, shared with no other opener. Fails with EEXIST when
    // a file of that name is there; leaves no file behind on failure.
    static FileResult<FileHandle> createNew(const std::string& path);

    // The same for `name` in the open folder `folder`, with mode 0600, never
    // through a symbolic link (ELOOP). `path` names the file in failures.
    static FileResult<FileHandle> createNewIn(int folder, const std::string& name, const std::string& path);

    // Creates a file with no name in `folder` (mode 0666 less the umask), for
    // reading and writing, shared with no other opener: it vanishes with its
    // last descriptor unless link gives it a name. Fails with EOPNOTSUPP or
    // EISDIR where the file system or the kernel cannot make one.
    static FileResult<FileHandle> createUnnamed(const std::string& folder);

    FileHandle() = default;
    // Takes over an open raw file; tests pass one of their own. `path` names
    // the file in failures.
    explicit FileHandle(std::unique_ptr<RawFile> raw, std::string path = {})
        : m_raw(std::move(raw)), m_path(std::move(path))
    {
    }

    bool isOpen() const { return m_raw != nullptr; }
    const std::string& path() const { return m_path; }

    // The position of the file's end, leaving the file position where it was.
    FileResult<std::uint64_t> size();
    // The new position; a failed seek does not move.
    FileResult<std::int64_t> seek(std::int64_t offset, SeekFrom from);
    FileResult<std::int64_t> position();
    // Which file this is now: device, inode, size and time of the last write.
    FileResult<FileIdentity> identity();

    // Reads until `count` bytes, the end of the file or a failure. The count
    // read is short at the end of the file, and at a failure after some bytes
    // came: a read from there on then tells the failure. A failure before any
    // byte came is the error.
    FileResult<std::size_t> read(void* buffer, std::size_t count);
    // The same from the file's `offset`, where the file's position may be left.
    FileResult<std::size_t> readAt(void* buffer, std::size_t count, std::int64_t offset);
    // Whether readAt may run on other threads while this one uses the handle;
    // the handle must then stay open until they are done.
    bool readsAtOffsetsAlongside() const { return m_raw && m_raw->readsAtOffsetsAlongside(); }
    // Tells the system that the file will be read front to back.
    void adviseSequentialReading()
    {
        if (m_raw)
            m_raw->adviseSequential();
    }
    // Copies up to `count` bytes from the file's `offset` to the position of
    // `target` inside the kernel, leaving this file's position alone: the count
    // copied, short only at this file's end. Fails (kernelCopyRefused) where
    // the two files cannot be copied so; the bytes must then go through reads.
    FileResult<std::size_t> copyTo(FileHandle& target, std::size_t count, std::int64_t offset);
    // Tells the system to start writing out what was written, so that a later
    // flush waits less.
    void startWriteBack()
    {
        if (m_raw)
            m_raw->startWriteBack();
    }
    // Writes all `count` bytes, or fails (ENOSPC when the file takes no more).
    FileResult<void> write(const void* data, std::size_t count);

    // Puts `layer` over the open raw file: a test's double of the file system
    // takes the calls it stands in for and hands on the rest.
    void layer(const std::function<std::unique_ptr<RawFile>(std::unique_ptr<RawFile>)>& layer)
    {
        if (m_raw && layer)
            m_raw = layer(std::move(m_raw));
    }

    // Gives a file made with no name the name `path`; EEXIST when it is taken.
    FileResult<void> link(const std::string& path);
    // Sets the file's permission bits (0777 and below).
    FileResult<void> setPermissions(unsigned mode);
    // Marks the file with the extended attribute `name` ("user.NAME"), or
    // takes the mark off; ENOTSUP where the file system keeps no such marks.
    FileResult<void> setMark(const std::string& name);
    FileResult<void> clearMark(const std::string& name);

    // Forces what was written to the disk.
    FileResult<void> flush();
    // Fails as close would at a late write failure (a network file system
    // reports one only then), while the file stays open and locked.
    FileResult<void> checkWritten();
    // Releases the file. Fails when the system reported a failure at the close,
    // which can be the first sign of a write that did not reach the file.
    // Closing a handle that is not open succeeds.
    FileResult<void> close();

private:
    FileError systemError(int code) const { return FileError::fromSystem(code, m_path); }
    FileResult<std::size_t> readCount(const RawResult& done) const;

    std::unique_ptr<RawFile> m_raw;
    std::string m_path;
};

// Whether a failed copyTo means only that the kernel cannot copy between
// those two files (other file systems, a kind of file it does not copy).
bool kernelCopyRefused(const FileError& error);

// Removes the file.
FileResult<void> deleteFile(const std::string& path);

// Whether `path` names the file that `identity` was taken of (its device and
// inode); false once another file has taken the name.
FileResult<bool> pathNames(const std::string& path, const FileIdentity& identity);

// Full path of the running program's file; empty if it cannot be found.
std::string executablePath();

} // namespace sonavik
