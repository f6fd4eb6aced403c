// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace sonavik {

namespace {

// A disk or a disk image is as fair a set as a file; a FIFO, socket or
// character device has no end to seek to, and reading one may block.
bool isSetFileType(mode_t mode)
{
    return S_ISREG(mode) || S_ISBLK(mode);
}

// These file systems make up the sizes of their files (0 or a page).
bool isOnPseudoFileSystem(int fd)
{
    struct statfs fileSystem {};
    return ::fstatfs(fd, &fileSystem) == 0 &&
        (fileSystem.f_type == PROC_SUPER_MAGIC || fileSystem.f_type == SYSFS_MAGIC);
}

} // namespace

std::unique_ptr<PosixFile> PosixFile::openLocked(const std::string& path, int flags, int mode, OpenError& error)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        error = OpenError::System;
        return nullptr;
    }
    std::unique_ptr<PosixFile> file(new PosixFile(fd));
    error = file->lock();
    return error == OpenError::None ? std::move(file) : nullptr;
}

std::unique_ptr<PosixFile> PosixFile::openSetLocked(const std::string& path, OpenError& error)
{
    // Checked before the open as well, since merely opening a device may act on it.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = OpenError::System;
        return nullptr;
    }
    if (!isSetFileType(status.st_mode)) {
        error = OpenError::NotARegularFile;
        return nullptr;
    }
    // A FIFO put in the file's place after the check would wait for a writer without O_NONBLOCK.
    std::unique_ptr<PosixFile> file = openLocked(path, O_RDONLY | O_NONBLOCK, 0, error);
    if (file)
        error = file->checkSetFile();
    return error == OpenError::None ? std::move(file) : nullptr;
}

std::unique_ptr<PosixFile> PosixFile::createNewLocked(const std::string& path, OpenError& error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = OpenError::System;
        return nullptr;
    }
    std::unique_ptr<PosixFile> file(new PosixFile(fd));
    error = file->lock();
    if (error == OpenError::None)
        return file;
    const int reason = errno;
    ::unlink(path.c_str());
    errno = reason;
    return nullptr;
}

PosixFile::~PosixFile()
{
    // Keeps the reason of a failed open for the caller.
    const int reason = errno;
    close();
    errno = reason;
}

OpenError PosixFile::lock()
{
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return OpenError::None;
    return errno == EWOULDBLOCK ? OpenError::InUse : OpenError::System;
}

OpenError PosixFile::checkSetFile()
{
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        return OpenError::System;
    if (!isSetFileType(status.st_mode))
        return OpenError::NotARegularFile;
    if (isOnPseudoFileSystem(m_fd) || ::lseek(m_fd, 0, SEEK_END) < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return OpenError::SizeUnknown;
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return OpenError::System;
    return OpenError::None;
}

ssize_t PosixFile::readSome(void* buffer, std::size_t count)
{
    return ::read(m_fd, buffer, count);
}

ssize_t PosixFile::writeSome(const void* data, std::size_t count)
{
    return ::write(m_fd, data, count);
}

std::int64_t PosixFile::seek(std::int64_t offset, SeekFrom from)
{
    const int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    return ::lseek(m_fd, offset, whence);
}

bool PosixFile::flush()
{
    return ::fdatasync(m_fd) == 0;
}

bool PosixFile::close()
{
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

bool PosixFile::truncate()
{
    // An empty file is left alone: truncating it anyway makes ext4 write the whole
    // file out at its close, which costs a second per GiB of a new temporary voice.
    struct stat status {};
    if (::fstat(m_fd, &status) == 0 && status.st_size == 0)
        return true;
    return ::ftruncate(m_fd, 0) == 0;
}

} // namespace sonavik
