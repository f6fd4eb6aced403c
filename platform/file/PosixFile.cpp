#include "platform/file/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sonavik {

std::unique_ptr<PosixFile> PosixFile::openLocked(const std::string& path, int flags, int mode)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return nullptr;
    }
    return std::unique_ptr<PosixFile>(new PosixFile(fd));
}

PosixFile::~PosixFile()
{
    ::close(m_fd);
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

bool PosixFile::truncate()
{
    return ::ftruncate(m_fd, 0) == 0;
}

} // namespace sonavik
