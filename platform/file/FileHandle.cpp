#include "platform/file/FileHandle.h"

#include "platform/file/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace sonavik {

namespace {

// Repeats a raw transfer over short counts and interruptions.
template<typename Byte, typename Transfer>
std::size_t transferAll(Byte* bytes, std::size_t count, Transfer transfer)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(bytes + done, count - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return done;
}

} // namespace

FileHandle FileHandle::openExistingForReading(const std::string& path)
{
    return FileHandle(PosixFile::openLocked(path, O_RDONLY));
}

FileHandle FileHandle::createAlwaysForReadWrite(const std::string& path)
{
    // Truncated only once the lock is held, so a file someone else holds stays whole.
    std::unique_ptr<PosixFile> file = PosixFile::openLocked(path, O_RDWR | O_CREAT, 0666);
    if (file && !file->truncate())
        file.reset();
    return FileHandle(std::move(file));
}

std::int64_t FileHandle::size()
{
    const std::int64_t here = position();
    if (here < 0)
        return -1;
    const std::int64_t end = seek(0, SeekFrom::End);
    if (seek(here, SeekFrom::Begin) != here)
        return -1;
    return end;
}

std::int64_t FileHandle::seek(std::int64_t offset, SeekFrom from)
{
    return m_raw ? m_raw->seek(offset, from) : -1;
}

std::int64_t FileHandle::position()
{
    return seek(0, SeekFrom::Current);
}

std::size_t FileHandle::read(void* buffer, std::size_t count)
{
    if (!m_raw)
        return 0;
    return transferAll(static_cast<char*>(buffer), count,
                       [this](char* at, std::size_t left) { return m_raw->readSome(at, left); });
}

std::size_t FileHandle::write(const void* data, std::size_t count)
{
    if (!m_raw)
        return 0;
    return transferAll(static_cast<const char*>(data), count,
                       [this](const char* at, std::size_t left) { return m_raw->writeSome(at, left); });
}

bool deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

std::string executablePath()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace sonavik
