// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileHandle.h"

#include "platform/file/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace sonavik {

namespace {

// Repeats a raw transfer over short counts and interruptions.
template<typename Byte, typename Transfer> std::size_t transferAll(Byte* bytes, std::size_t count, Transfer transfer)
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
    OpenError error = OpenError::None;
    std::unique_ptr<PosixFile> file = PosixFile::openSetLocked(path, error);
    return file ? FileHandle(std::move(file)) : failed(error);
}

FileHandle FileHandle::createAlwaysForReadWrite(const std::string& path)
{
    OpenError error = OpenError::None;
    // Truncated only once the lock is held, so a file someone else holds stays whole.
    std::unique_ptr<PosixFile> file = PosixFile::openLocked(path, O_RDWR | O_CREAT, 0666, error);
    if (!file)
        return failed(error);
    if (!file->truncate())
        return failed(OpenError::System);
    return FileHandle(std::move(file));
}

FileHandle FileHandle::createNew(const std::string& path)
{
    OpenError error = OpenError::None;
    std::unique_ptr<PosixFile> file = PosixFile::createNewLocked(path, error);
    return file ? FileHandle(std::move(file)) : failed(error);
}

bool FileHandle::close()
{
    const bool closed = !m_raw || m_raw->close();
    m_raw.reset();
    return closed;
}

FileHandle FileHandle::failed(OpenError error)
{
    FileHandle handle;
    handle.m_openError = error;
    return handle;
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
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace sonavik
