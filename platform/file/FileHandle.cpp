// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileHandle.h"

#include "platform/file/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sonavik {

namespace {

// Repeats a raw transfer over short counts and interruptions: the count moved,
// and the errno value of the failure that stopped it, if one did.
template<typename Byte, typename Transfer> RawResult transferAll(Byte* bytes, std::size_t count, Transfer transfer)
{
    // Counts across all steps, so bytes moved before a failure are still reported beside its errno
    // value. A request for 0 bytes never calls the transfer.
    std::size_t done = 0;
    int error = 0;
    while (done < count && error == 0) {
        const RawResult step = transfer(bytes + done, count - done);
        // A signal arrived before anything moved, so the same range is tried again. This test has
        // to come before the general failure test, which would end the loop.
        if (step.error == EINTR)
            continue;
        if (!step.ok())
            error = step.error;
        else if (step.value == 0)
            break;
        else
            done += static_cast<std::size_t>(step.value);
    }
    // Three endings look different to the callers: the full count without an error, a short count
    // without one (a step moved 0 bytes), and any count with an error.
    return {static_cast<std::int64_t>(done), error};
}

// Takes the opened file by value so that its descriptor can move into the handle. A failure passes
// through unchanged, since PosixFile has already put the path in it.
FileResult<FileHandle> handleOf(PosixFile::Opened opened, const std::string& path)
{
    if (!opened)
        return opened.error();
    return FileHandle(std::move(*opened), path);
}

} // namespace

FileResult<FileHandle> FileHandle::openExistingForReading(const std::string& path)
{
    return handleOf(PosixFile::openSetLocked(path), path);
}

FileResult<FileHandle> FileHandle::openExistingForReadingIn(int folder, const std::string& name,
                                                            const std::string& path)
{
    return handleOf(PosixFile::openSetLockedIn(folder, name, path), path);
}

FileResult<FileHandle> FileHandle::createAlwaysForReadWrite(const std::string& path)
{
    // Truncated only once the lock is held, so a file someone else holds stays whole.
    PosixFile::Opened file = PosixFile::openLocked(path, O_RDWR | O_CREAT, 0666, FileLock::Exclusive);
    // openLocked reports a missing folder as plain ENOENT, so a System failure is made again as
    // one of creation, which turns it into FolderMissing. Other kinds, such as InUse, carry no
    // errno value and pass as they are.
    if (!file)
        return file.error().kind() == FileErrorKind::System ? FileError::fromCreation(file.error().systemCode(), path)
                                                            : file.error();
    if (const int code = (*file)->truncate())
        return FileError::fromSystem(code, path);
    return handleOf(std::move(file), path);
}

FileResult<FileHandle> FileHandle::createNew(const std::string& path)
{
    return handleOf(PosixFile::createNewLocked(path), path);
}

FileResult<FileHandle> FileHandle::createUnnamed(const std::string& folder)
{
    // With no file name to report, the handle keeps the folder as its path. A later link does not
    // change that, so failures still name the folder.
    return handleOf(PosixFile::createUnnamedLocked(folder), folder);
}

FileResult<void> FileHandle::link(const std::string& path)
{
    if (const int code = m_raw ? m_raw->link(path) : EBADF)
        return FileError::fromCreation(code, path);
    return {};
}

FileResult<void> FileHandle::setPermissions(unsigned mode)
{
    if (const int code = m_raw ? m_raw->setMode(mode) : EBADF)
        return systemError(code);
    return {};
}

FileResult<void> FileHandle::setMark(const std::string& name)
{
    if (const int code = m_raw ? m_raw->setMark(name) : EBADF)
        return systemError(code);
    return {};
}

FileResult<void> FileHandle::clearMark(const std::string& name)
{
    if (const int code = m_raw ? m_raw->clearMark(name) : EBADF)
        return systemError(code);
    return {};
}

FileResult<void> FileHandle::checkWritten()
{
    // Closing a duplicate descriptor brings out the file system's close report, while the original
    // descriptor keeps the lock, which belongs to the open file they share.
    if (const int code = m_raw ? m_raw->closeDuplicate() : EBADF)
        return systemError(code);
    return {};
}

FileResult<FileHandle> FileHandle::createNewIn(int folder, const std::string& name, const std::string& path)
{
    return handleOf(PosixFile::createNewLockedIn(folder, name, path), path);
}

FileResult<void> FileHandle::close()
{
    const int code = m_raw ? m_raw->close() : 0;
    // The raw file goes even when its close failed, so the failure is reported once and a second
    // close succeeds.
    m_raw.reset();
    if (code != 0)
        return systemError(code);
    return {};
}

FileResult<void> FileHandle::flush()
{
    const int code = m_raw ? m_raw->flush() : EBADF;
    if (code != 0)
        return systemError(code);
    return {};
}

FileResult<std::uint64_t> FileHandle::size()
{
    const FileResult<std::int64_t> here = position();
    if (!here)
        return here.error();
    // With the position at 100 in a file of 5000 bytes, this moves to 5000 and the next seek
    // returns to 100. In between the shared position is wrong, so no other thread may read or
    // write through it meanwhile.
    const FileResult<std::int64_t> end = seek(0, SeekFrom::End);
    const FileResult<std::int64_t> back = seek(*here, SeekFrom::Begin);
    // Reported ahead of a failed seek to the end, because the caller's position is then lost.
    if (!back)
        return back.error();
    if (!end)
        return end.error();
    return static_cast<std::uint64_t>(*end);
}

FileResult<std::int64_t> FileHandle::seek(std::int64_t offset, SeekFrom from)
{
    const RawResult moved = m_raw ? m_raw->seek(offset, from) : RawResult::failed(EBADF);
    if (!moved.ok())
        return systemError(moved.error);
    return moved.value;
}

FileResult<std::int64_t> FileHandle::position()
{
    return seek(0, SeekFrom::Current);
}

FileResult<FileIdentity> FileHandle::identity()
{
    FileIdentity identity;
    if (const int code = m_raw ? m_raw->identify(identity) : EBADF)
        return systemError(code);
    // PosixFile's identify leaves the size unset. Seeking to the end finds it for block devices
    // too, where fstat gives no length.
    const FileResult<std::uint64_t> end = size();
    if (!end)
        return end.error();
    identity.size = *end;
    return identity;
}

FileResult<std::size_t> FileHandle::read(void* buffer, std::size_t count)
{
    if (!m_raw)
        return systemError(EBADF);
    return readCount(transferAll(static_cast<char*>(buffer), count,
                                 [this](char* at, std::size_t left) { return m_raw->readSome(at, left); }));
}

FileResult<std::size_t> FileHandle::readAt(void* buffer, std::size_t count, std::int64_t offset)
{
    if (!m_raw)
        return systemError(EBADF);
    char* const start = static_cast<char*>(buffer);
    return readCount(transferAll(start, count, [this, start, offset](char* at, std::size_t left) {
        // The distance from the start is what has been read so far: at offset 1000, after a first
        // step of 300 bytes, the next reads at 1300.
        return m_raw->readSomeAt(at, left, offset + (at - start));
    }));
}

// The bytes that came, or the failure when none did.
FileResult<std::size_t> FileHandle::readCount(const RawResult& done) const
{
    // A failure after some bytes is dropped here in favour of their count.
    if (!done.ok() && done.value == 0)
        return systemError(done.error);
    return static_cast<std::size_t>(done.value);
}

FileResult<void> FileHandle::write(const void* data, std::size_t count)
{
    if (!m_raw)
        return systemError(EBADF);
    const RawResult done = transferAll(static_cast<const char*>(data), count,
                                       [this](const char* at, std::size_t left) { return m_raw->writeSome(at, left); });
    if (!done.ok())
        return systemError(done.error);
    // A write that moved 0 bytes stopped the loop without an errno value, so one is supplied.
    // Bytes written before a failure stay in the file.
    if (static_cast<std::size_t>(done.value) != count)
        return systemError(ENOSPC);
    return {};
}

FileResult<std::size_t> FileHandle::copyTo(FileHandle& target, std::size_t count, std::int64_t offset)
{
    if (!m_raw || !target.m_raw)
        return systemError(EBADF);
    std::size_t done = 0;
    while (done < count) {
        // The source offset is advanced by hand, while the target's own position moves with each
        // copy.
        const RawResult step = m_raw->copySomeTo(*target.m_raw, count - done, offset + static_cast<std::int64_t>(done));
        if (step.error == EINTR)
            continue;
        // Nothing has been copied yet, so the caller can still turn to reads and writes from the
        // same offset.
        if (!step.ok() && done == 0)
            return systemError(step.error);
        // Once bytes have landed, a failure ends the copy with their count, so a short count can
        // mean a failure as well as the end of the file.
        if (!step.ok() || step.value == 0)
            break;
        done += static_cast<std::size_t>(step.value);
    }
    return done;
}

bool kernelCopyRefused(const FileError& error)
{
    if (error.kind() != FileErrorKind::System)
        return false;
    const int code = error.systemCode();
    // PosixFile itself gives EXDEV for a target of another class and EOPNOTSUPP for file systems
    // where it declines the kernel's copy. Real failures such as EIO or ENOSPC are not refusals.
    return code == ENOSYS || code == EXDEV || code == EINVAL || code == EOPNOTSUPP;
}

FileResult<void> deleteFile(const std::string& path)
{
    // Only the name goes at once; handles still open on the file keep working.
    if (::unlink(path.c_str()) != 0)
        return FileError::fromSystem(errno, path);
    return {};
}

FileResult<bool> pathNames(const std::string& path, const FileIdentity& identity)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return FileError::fromSystem(errno, path);
    // Size and time are left out, so a file written to since still matches. A symbolic link to the
    // file matches too, as stat follows it, and a missing path is an error rather than false.
    return status.st_dev == identity.device && status.st_ino == identity.inode;
}

std::string executablePath()
{
    std::error_code error;
    // The overload with an error code does not throw when the link cannot be read, as when /proc
    // is not mounted.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace sonavik
