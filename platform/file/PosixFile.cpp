// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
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

// Where the kernel's copy shares the bytes' extents or copies them on the
// server rather than through the page cache. Elsewhere (ext4, tmpfs) it moves
// them page by page, and a voice's range, which starts anywhere, then copies
// at half the speed of reads and writes through a buffer.
bool copiesWithoutMovingBytes(int fd)
{
    constexpr long kBcachefsMagic = 0xca451a4e;
    constexpr long kSmb2Magic = 0xfe534d42;
    constexpr long kCifsMagic = 0xff534d42;
    struct statfs fileSystem {};
    if (::fstatfs(fd, &fileSystem) != 0)
        return false;
    const long type = static_cast<long>(fileSystem.f_type);
    return type == BTRFS_SUPER_MAGIC || type == XFS_SUPER_MAGIC || type == NFS_SUPER_MAGIC || type == kBcachefsMagic ||
        type == kSmb2Magic || type == kCifsMagic;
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

PosixFile::Opened PosixFile::openSetLocked(const std::string& path)
{
    return openSetLockedAt(AT_FDCWD, path, path, 0);
}

PosixFile::Opened PosixFile::openSetLockedIn(int folder, const std::string& name, const std::string& path)
{
    return openSetLockedAt(folder, name, path, O_NOFOLLOW);
}

// `noFollow` is 0 or O_NOFOLLOW.
PosixFile::Opened PosixFile::openSetLockedAt(int folder, const std::string& name, const std::string& path, int noFollow)
{
    // Checked before the open as well, since merely opening a device may act on it.
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, noFollow ? AT_SYMLINK_NOFOLLOW : 0) != 0)
        return FileError::fromSystem(errno, path);
    if (!isSetFileType(status.st_mode))
        return FileError(FileErrorKind::NotARegularFile, path);
    // A FIFO put in the file's place after the check would wait for a writer without O_NONBLOCK.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | noFollow | O_CLOEXEC);
    if (fd < 0)
        return FileError::fromSystem(errno, path);
    std::unique_ptr<PosixFile> file(new PosixFile(fd));
    FileResult<void> ready = file->lock(FileLock::Shared, path);
    if (ready)
        ready = file->checkSetFile(path);
    if (!ready)
        return ready.error();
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
    // Another program locked the new file before this one could; the name
    // then counts as taken, so that the caller tries another.
    if (locked.error().kind() == FileErrorKind::InUse)
        return FileError::fromSystem(EEXIST, path);
    return locked.error();
}

PosixFile::Opened PosixFile::createUnnamedLocked(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0)
        return FileError::fromCreation(errno, folder);
    std::unique_ptr<PosixFile> file(new PosixFile(fd));
    const FileResult<void> locked = file->lock(FileLock::Exclusive, folder);
    if (!locked)
        return locked.error();
    return file;
}

PosixFile::Opened PosixFile::createNewLockedIn(int folder, const std::string& name, const std::string& path)
{
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return FileError::fromCreation(errno, path);
    std::unique_ptr<PosixFile> file(new PosixFile(fd));
    const FileResult<void> locked = file->lock(FileLock::Exclusive, path);
    if (locked)
        return file;
    ::unlinkat(folder, name.c_str(), 0);
    return locked.error();
}

PosixFile::~PosixFile()
{
    close();
}

FileResult<void> PosixFile::lock(FileLock lock, const std::string& path)
{
    const int operation = lock == FileLock::Exclusive ? LOCK_EX : LOCK_SH;
    if (::flock(m_fd, operation | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? FileError(FileErrorKind::InUse, path) : FileError::fromSystem(errno, path);
    if (lock == FileLock::Shared && !lockRecordsShared())
        return FileError(FileErrorKind::InUse, path);
    return {};
}

// A read lock on the whole file, which a write lock of fcntl's or lockf's
// kind on any part of it refuses, and which refuses such a lock meanwhile.
// False only while such a lock is held: where the file system keeps no
// record locks (ENOLCK, say), the flock alone keeps writers out.
bool PosixFile::lockRecordsShared()
{
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(m_fd, F_OFD_SETLK, &whole) == 0 || (errno != EAGAIN && errno != EACCES);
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

RawResult PosixFile::readSomeAt(void* buffer, std::size_t count, std::int64_t offset)
{
    return outcome(::pread(m_fd, buffer, count, offset));
}

void PosixFile::adviseSequential()
{
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

RawResult PosixFile::copySomeTo(RawFile& target, std::size_t count, std::int64_t offset)
{
    auto* const file = dynamic_cast<PosixFile*>(&target);
    if (!file)
        return RawResult::failed(EXDEV);
    if (!m_kernelCopies)
        m_kernelCopies = copiesWithoutMovingBytes(m_fd);
    if (!*m_kernelCopies)
        return RawResult::failed(EOPNOTSUPP);
    loff_t from = offset;
    return outcome(::copy_file_range(m_fd, &from, file->m_fd, nullptr, count, 0));
}

void PosixFile::startWriteBack()
{
    ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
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

int PosixFile::identify(FileIdentity& identity) const
{
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        return errno;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.modifiedNs = std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
    return 0;
}

int PosixFile::link(const std::string& path)
{
    // Through /proc, which needs no privilege; without /proc mounted, through
    // AT_EMPTY_PATH, which needs CAP_DAC_READ_SEARCH.
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int code = errno;
    if (code != ENOENT || ::access("/proc/self/fd", F_OK) == 0)
        return code;
    return outcomeCode(::linkat(m_fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH));
}

int PosixFile::setMode(unsigned mode)
{
    return outcomeCode(::fchmod(m_fd, static_cast<mode_t>(mode)));
}

int PosixFile::setMark(const std::string& name)
{
    return outcomeCode(::fsetxattr(m_fd, name.c_str(), "1", 1, 0));
}

int PosixFile::clearMark(const std::string& name)
{
    return outcomeCode(::fremovexattr(m_fd, name.c_str()));
}

int PosixFile::closeDuplicate()
{
    const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return errno;
    return outcomeCode(::close(copy));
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
