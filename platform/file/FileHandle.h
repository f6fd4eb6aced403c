// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/RawFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace sonavik {

// Why an open failed.
enum class OpenError {
    None,
    System, // the system refused it; errno tells why
    InUse, // another opener holds the file
    NotARegularFile, // a directory, FIFO, socket or character device
    SizeUnknown, // the file's size cannot be had, as for the files of /proc and /sys
};

// An open file, or none. Move-only; closes the file when destroyed.
// Every operation on a handle that is not open fails: -1 or a count of 0.
class FileHandle {
public:
    // An existing file, for reading only, shared with no other opener: the
    // open fails while another opener holds the file's exclusive lock. Never
    // blocks: only a regular file whose size can be had or a block device (its
    // size is the position of its end) is opened; anything else fails.
    // On failure the handle is not open and openError() tells why.
    static FileHandle openExistingForReading(const std::string& path);

    // Creates the file or empties an existing one (mode 0666 less the umask),
    // for reading and writing, shared with no other opener. An existing file
    // that another opener holds is left as it is and the open fails
    // (OpenError::InUse). On failure errno tells why.
    static FileHandle createAlwaysForReadWrite(const std::string& path);

    // Creates a file that does not exist yet (mode 0666 less the umask), for
    // reading and writing, shared with no other opener. Fails, with errno
    // EEXIST, when a file of that name is there; leaves no file behind on failure.
    static FileHandle createNew(const std::string& path);

    FileHandle() = default;
    // Takes over an open raw file; tests pass one of their own.
    explicit FileHandle(std::unique_ptr<RawFile> raw) : m_raw(std::move(raw)) {}

    bool isOpen() const { return m_raw != nullptr; }
    // Why the open that made this handle failed; None for a handle that opened.
    OpenError openError() const { return m_openError; }

    // The position of the file's end, leaving the file position where it was; -1 on error.
    std::int64_t size();
    // The new position, or -1.
    std::int64_t seek(std::int64_t offset, SeekFrom from);
    std::int64_t position();

    // One request transfers the whole count unless end of file (read) or an
    // error stops it; returns the count transferred.
    std::size_t read(void* buffer, std::size_t count);
    std::size_t write(const void* data, std::size_t count);

    // Forces what was written to the disk; false on failure or when not open.
    bool flush() { return m_raw && m_raw->flush(); }
    // Releases the file. False when the system reported a failure at the close,
    // which can be the first sign of a write that did not reach the file.
    bool close();

private:
    static FileHandle failed(OpenError error);

    std::unique_ptr<RawFile> m_raw;
    OpenError m_openError = OpenError::None;
};

// Removes the file; false when it could not be removed (errno tells why).
bool deleteFile(const std::string& path);

// Full path of the running program's file; empty if it cannot be found.
std::string executablePath();

} // namespace sonavik
