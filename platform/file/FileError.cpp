// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileError.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace sonavik {

namespace {

// glibc's English text, whatever the locale, with a lower-case first letter
// so that it reads on after a colon.
std::string systemText(int code)
{
    // Gives null for a code glibc does not know; the text is then "error" and the number.
    const char* text = ::strerrordesc_np(code);
    std::string reason = text ? text : "error " + std::to_string(code);
    // tolower is undefined for negative values other than EOF, hence the step through unsigned
    // char. EIO's "Input/output error" becomes "input/output error".
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

std::string systemReason(int code)
{
    switch (code) {
    // The code alone does not tell which of the two is missing; fromCreation narrows it down for a
    // file about to be made.
    case ENOENT:
        return "the file or its folder does not exist";
    case ENOTDIR:
        return "a part of the path is not a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    case EROFS:
        return "the file system is read-only";
    case EISDIR:
        return "it is a folder";
    case ELOOP:
        return "it is a symbolic link";
    // A write reports this only while SIGXFSZ is ignored, as main arranges; by default the signal
    // would end the process.
    case EFBIG:
        return "the file would pass the size limit";
    default:
        return systemText(code);
    }
}

} // namespace

// Sets m_code, which reason() reads for the System kind only. The caller passes errno as the
// failed call left it, before another call can change it.
FileError FileError::fromSystem(int code, std::string path)
{
    FileError error(FileErrorKind::System, std::move(path));
    error.m_code = code;
    return error;
}

FileError FileError::fromCreation(int code, std::string path)
{
    // A file about to be created need not exist yet, so ENOENT is taken to mean that its folder is
    // missing.
    if (code == ENOENT)
        return FileError(FileErrorKind::FolderMissing, std::move(path));
    return fromSystem(code, std::move(path));
}

std::string FileError::reason() const
{
    // Has no default, so a compiler that checks switches over enums can point out a new kind left
    // out here. The return after it serves a value outside the list.
    switch (m_kind) {
    case FileErrorKind::System:
        return systemReason(m_code);
    case FileErrorKind::InUse:
        return "in use by another program";
    case FileErrorKind::NotARegularFile:
        return "not a regular file or block device";
    case FileErrorKind::SizeUnknown:
        return "its size cannot be read";
    case FileErrorKind::ReadOnly:
        return "the file is read-only";
    case FileErrorKind::Changed:
        return "the file was changed or replaced while it was read";
    case FileErrorKind::ShortFile:
        return "the file ends too early";
    case FileErrorKind::FolderMissing:
        return "the folder does not exist";
    case FileErrorKind::Removed:
        return "another program removed the file while it was written";
    case FileErrorKind::Cancelled:
        return "cancelled";
    }
    return "unknown failure";
}

std::string FileError::describe() const
{
    // Puts the path in unquoted, unlike quotedDescription in the CLI.
    return m_path.empty() ? reason() : m_path + ": " + reason();
}

} // namespace sonavik
