// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileResult.h"
#include "platform/file/RawFile.h"

#include <memory>
#include <optional>
#include <string>

namespace sonavik {

// How a PosixFile shares its file with other locking openers.
enum class FileLock {
    Shared, // other shared openers, as readers, but no exclusive one
    Exclusive, // no other locking opener, as a writer
};

// A RawFile over a POSIX file descriptor that holds a flock for as long as it
// is open, so that no other locking opener shares the file against its will.
// A shared opener also holds a read lock of fcntl's kind (an open file
// description lock) on the whole file, so that programs that lock with fcntl
// or lockf rather than flock are kept out as well.
class PosixFile final : public RawFile {
public:
    using Opened = FileResult<std::unique_ptr<PosixFile>>;

    // Opens with open(2) flags and mode and takes the lock without waiting;
    // InUse while another opener's lock is in the way.
    static Opened openLocked(const std::string& path, int flags, int mode, FileLock lock);
    // Opens an existing regular file or block device for reading, with a shared
    // lock, and never blocks; as FileHandle::openExistingForReading.
    static Opened openSetLocked(const std::string& path);
    // The same for `name` in the open folder `folder`, never through a
    // symbolic link (ELOOP); `path` names it in failures.
    static Opened openSetLockedIn(int folder, const std::string& name, const std::string& path);
    // Creates a file that does not exist yet (EEXIST when the name is taken)
    // and locks it; a file it created but could not lock is removed.
    static Opened createNewLocked(const std::string& path);
    // The same for `name` in the open folder `folder`, with mode 0600 and
    // never through a symbolic link (ELOOP); `path` names it in failures.
    static Opened createNewLockedIn(int folder, const std::string& name, const std::string& path);
    // Creates a file with no name (O_TMPFILE) in `folder`, mode 0666 less the
    // umask, and locks it. EOPNOTSUPP or EISDIR: the file system or the kernel
    // cannot make one.
    static Opened createUnnamedLocked(const std::string& folder);

    ~PosixFile() override;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    RawResult readSome(void* buffer, std::size_t count) override;
    RawResult writeSome(const void* data, std::size_t count) override;
    RawResult seek(std::int64_t offset, SeekFrom from) override;
    RawResult readSomeAt(void* buffer, std::size_t count, std::int64_t offset) override;
    bool readsAtOffsetsAlongside() const override { return true; }
    void adviseSequential() override;
    RawResult copySomeTo(RawFile& target, std::size_t count, std::int64_t offset) override;
    void startWriteBack() override;
    int identify(FileIdentity& identity) const override;
    int link(const std::string& path) override;
    int setMode(unsigned mode) override;
    int setMark(const std::string& name) override;
    int clearMark(const std::string& name) override;
    int closeDuplicate() override;
    int flush() override;
    int close() override;

    // Cuts the file to length 0; 0 or the errno value.
    int truncate();

private:
    explicit PosixFile(int fd) : m_fd(fd) {}

    static Opened openSetLockedAt(int folder, const std::string& name, const std::string& path, int noFollow);

    FileResult<void> lock(FileLock lock, const std::string& path);
    bool lockRecordsShared();
    FileResult<void> checkSetFile(const std::string& path);

    int m_fd;
    // Whether copySomeTo hands the copy to the kernel; found at its first call.
    std::optional<bool> m_kernelCopies;
};

} // namespace sonavik
