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

RawResult outcome(std::int64_t value)
{
    return value < 0 ? RawResult::failed(errno) : RawResult{value, 0};
}

int outcomeCode(int status)
{
    return status == 0 ? 0 : errno;
}

} // namespace

PosixFile::Opened PosixFile::openLocked(const std::string& path, int flags, int mode, FileLock lock)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return FileError::fromSystem(errno, path);
    std::unique_ptr<PosixFile> file(new PosixFile(fd));
    const FileResult<void> locked = file->lock(lock, path);
    if (!locked)
        return locked.error();
    return file;
}

PosixFile::Opened PosixFile::openSetLocked(const std::string& path, FileLock lock)
{
    // Checked before the open as well, since merely opening a device may act on it.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return FileError::fromSystem(errno, path);
    if (!isSetFileType(status.st_mode))
        return FileError(FileErrorKind::NotARegularFile, path);
    // A FIFO put in the file's place after the check would wait for a writer without O_NONBLOCK.
    Opened file = openLocked(path, O_RDONLY | O_NONBLOCK, 0, lock);
    if (!file)
        return file;
    const FileResult<void> checked = (*file)->checkSetFile(path);
    if (!checked)
        return checked.error();
    return file;
}

PosixFile::Opened PosixFile::createNewLocked(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return FileError::fromCreation(errno, path);
    std::unique_ptr<PosixFile> file(new PosixFile(fd));
    const FileResult<void> locked = file->lock(FileLock::Exclusive, path);
    if (locked)
        return file;
    ::unlink(path.c_str());
    return locked.error();
}

PosixFile::~PosixFile()
{
    close();
}

FileResult<void> PosixFile::lock(FileLock lock, const std::string& path)
{
    const int operation = lock == FileLock::Exclusive ? LOCK_EX : LOCK_SH;
    if (::flock(m_fd, operation | LOCK_NB) == 0)
        return {};
    if (errno == EWOULDBLOCK)
        return FileError(FileErrorKind::InUse, path);
    return FileError::fromSystem(errno, path);
}

FileResult<void> PosixFile::checkSetFile(const std::string& path)
{
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        return FileError::fromSystem(errno, path);
    if (!isSetFileType(status.st_mode))
        return FileError(FileErrorKind::NotARegularFile, path);
    if (isOnPseudoFileSystem(m_fd) || ::lseek(m_fd, 0, SEEK_END) < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return FileError(FileErrorKind::SizeUnknown, path);
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return FileError::fromSystem(errno, path);
    return {};
}

RawResult PosixFile::readSome(void* buffer, std::size_t count)
{
    return outcome(::read(m_fd, buffer, count));
}

RawResult PosixFile::writeSome(const void* data, std::size_t count)
{
    return outcome(::write(m_fd, data, count));
}

RawResult PosixFile::seek(std::int64_t offset, SeekFrom from)
{
    const int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    return outcome(::lseek(m_fd, offset, whence));
}

int PosixFile::flush()
{
    return outcomeCode(::fdatasync(m_fd));
}

int PosixFile::close()
{
    if (m_fd < 0)
        return 0;
    const int fd = m_fd;
    m_fd = -1;
    return outcomeCode(::close(fd));
}

int PosixFile::truncate()
{
    // An empty file is left alone: truncating it anyway makes ext4 write the whole
    // file out at its close, which costs a second per GiB of a new temporary voice.
    struct stat status {};
    if (::fstat(m_fd, &status) == 0 && status.st_size == 0)
        return 0;
    return outcomeCode(::ftruncate(m_fd, 0));
}

} // namespace sonavik
