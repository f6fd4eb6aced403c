// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sonavik {

// What kind of failure a FileError is. System carries the system's errno value.
enum class FileErrorKind {
    System,
    InUse, // another opener holds the file's lock
    NotARegularFile, // a directory, FIFO, socket or character device
    SizeUnknown, // the size cannot be had, as for the files of /proc and /sys
    ReadOnly, // a file the user may not write is in the way
    Changed, // the file is no longer the one that was read before
    ShortFile, // the file ended before the bytes asked for
    FolderMissing, // a file cannot be created since its folder does not exist
    Removed, // the file being written was removed by another program
    Cancelled, // the caller stopped the work before it was done
};

// Why an operation on a file failed, and on which path. A value: it is made
// where the failure happens and handed up; errno never travels beside it.
class FileError {
public:
    FileError() = default;
    FileError(FileErrorKind kind, std::string path) : m_kind(kind), m_path(std::move(path)) {}

    // A failure the system reported with errno value `code`.
    static FileError fromSystem(int code, std::string path);
    // The same for creating the file at `path`, where ENOENT means that the
    // folder to hold it is missing (FolderMissing).
    static FileError fromCreation(int code, std::string path);

    // The same failure told of another path, as of the file a hidden one stands for.
    FileError withPath(std::string path) const
    {
        FileError error = *this;
        error.m_path = std::move(path);
        return error;
    }

    FileErrorKind kind() const { return m_kind; }
    // The errno value of a System failure; 0 for any other kind.
    int systemCode() const { return m_code; }
    const std::string& path() const { return m_path; }

    // The reason in plain English, without the path: "the folder does not exist",
    // "in use by another program". Never depends on the locale.
    std::string reason() const;
    // The path and the reason: "/a/b.wav: the folder does not exist".
    std::string describe() const;

private:
    FileErrorKind m_kind = FileErrorKind::System;
    int m_code = 0;
    std::string m_path;
};

} // namespace sonavik
