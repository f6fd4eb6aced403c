// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TempVoiceFile.h"

#include "platform/file/PathParts.h"
#include "voiceset/RangeCopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace sonavik {

namespace {

using namespace std::chrono_literals;

// More windows than anyone runs at once.
constexpr int kNameCount = 64;
// A turn takes microseconds; a folder locked for longer is not one of ours to wait for.
constexpr auto kTurnPatience = 2s;
constexpr auto kTurnRetry = 2ms;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder, opened without following a link, if it is still this user's own
// and closed to others; -1 with errno set otherwise.
int openOwnFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0)
        return fd < 0 ? -1 : (::close(fd), -1);
    if (status.st_uid == ::geteuid() && (status.st_mode & 022) == 0)
        return fd;
    ::close(fd);
    errno = EACCES;
    return -1;
}

} // namespace

// The lock on the folder that every holder takes for the moments in which it
// creates, locks, checks or deletes a file there. Never waits for long.
class TempVoiceFile::FolderTurn {
public:
    explicit FolderTurn(int folder) : m_folder(folder)
    {
        const auto deadline = std::chrono::steady_clock::now() + kTurnPatience;
        while (::flock(m_folder, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline)
                return;
            std::this_thread::sleep_for(kTurnRetry);
        }
        m_taken = true;
    }
    ~FolderTurn()
    {
        if (m_taken)
            ::flock(m_folder, LOCK_UN);
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

    explicit operator bool() const { return m_taken; }

private:
    int m_folder;
    bool m_taken = false;
};

TempVoiceFile::TempVoiceFile(const TempVoicePlaces& places)
    : m_place(chooseTempVoicePlace(places)), m_stem("svk_tmp"), m_extension(".wav")
{
    openFolder();
}

TempVoiceFile::TempVoiceFile(const std::string& folder, const std::string& name) : m_place{folder, {}}
{
    const std::size_t dot = name.rfind('.');
    m_stem = name.substr(0, dot);
    m_extension = dot == std::string::npos ? std::string() : name.substr(dot);
    openFolder();
}

TempVoiceFile::~TempVoiceFile()
{
    remove();
    if (m_folder >= 0)
        ::close(m_folder);
    if (m_place.madeForThisProcess)
        ::rmdir(m_place.folder.c_str());
}

void TempVoiceFile::openFolder()
{
    if (m_place.folder.empty())
        return;
    m_folder = openOwnFolder(m_place.folder);
    if (m_folder < 0)
        m_place.failure = FileError::fromSystem(errno, m_place.folder);
}

std::string TempVoiceFile::path() const
{
    if (m_folder < 0)
        return {};
    return joinPath(m_place.folder, m_name.empty() ? nameAt(1) : m_name);
}

std::string TempVoiceFile::nameAt(int index) const
{
    return index == 1 ? m_stem + m_extension : m_stem + "-" + std::to_string(index) + m_extension;
}

void TempVoiceFile::removeLeftovers()
{
    if (m_folder < 0)
        return;
    const FolderTurn turn(m_folder);
    if (!turn)
        return;
    for (int index = 1; index <= kNameCount; ++index)
        if (nameAt(index) != m_name)
            (void)clearName(nameAt(index));
}

// True when nothing is at the name any more: there was nothing, or a link or
// a file that no live holder locks, now deleted. Runs in the folder's turn.
bool TempVoiceFile::clearName(const std::string& name)
{
    struct stat status {};
    if (::fstatat(m_folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // Deleting a link deletes only the link; whatever it points at stays untouched.
    if (S_ISLNK(status.st_mode))
        return ::unlinkat(m_folder, name.c_str(), 0) == 0;
    if (!S_ISREG(status.st_mode))
        return false;
    const int fd = ::openat(m_folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool leftover = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool cleared = leftover && ::unlinkat(m_folder, name.c_str(), 0) == 0;
    ::close(fd);
    return cleared;
}

// Deletes this holder's file and creates the first free name anew. Runs in the folder's turn.
FileResult<FileHandle> TempVoiceFile::createFile()
{
    remove();
    for (int index = 1; index <= kNameCount; ++index) {
        const std::string name = nameAt(index);
        if (!clearName(name))
            continue;
        FileResult<FileHandle> file = FileHandle::createNewIn(m_folder, name, joinPath(m_place.folder, name));
        if (file)
            m_name = name;
        if (file || file.error().systemCode() != EEXIST)
            return file;
    }
    return FileError(FileErrorKind::InUse, joinPath(m_place.folder, nameAt(1)));
}

// Closes the written file, so that a failed close is told, and goes on holding
// the name through a descriptor of its own. Runs in the folder's turn, so
// nobody meets the file unlocked between the two.
FileResult<void> TempVoiceFile::holdWritten(FileHandle& written)
{
    const int held = ::openat(m_folder, m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0)
        return FileError::fromSystem(errno, written.path());
    FileResult<void> closed = written.close();
    // Shared, so that the player can open the file as a reader; no other holder can take it.
    if (closed && ::flock(held, LOCK_SH | LOCK_NB) != 0)
        closed = FileError::fromSystem(errno, written.path());
    if (!closed) {
        ::close(held);
        return closed;
    }
    m_held = held;
    return {};
}

FileResult<void> TempVoiceFile::rewrite(FileHandle& set, std::uint64_t length, const CopyProgress& progress)
{
    if (m_folder < 0)
        return m_place.failure;
    FileResult<FileHandle> file = FileError(FileErrorKind::InUse, m_place.folder);
    if (const FolderTurn turn(m_folder); turn)
        file = createFile();
    if (!file)
        return file.error();
    FileResult<void> written = copyBytes(set, length, withProgress(writerTo(*file), progress));
    const FolderTurn turn(m_folder);
    if (written)
        written = turn ? holdWritten(*file) : FileResult<void>(FileError(FileErrorKind::InUse, m_place.folder));
    if (!written) {
        // Still locked through the written file, so the name is this holder's to delete.
        ::unlinkat(m_folder, m_name.c_str(), 0);
        m_name.clear();
    }
    return written;
}

FileResult<FileHandle> TempVoiceFile::openWritten() const
{
    if (m_held < 0)
        return FileError::fromSystem(ENOENT, path());
    FileResult<FileHandle> file = FileHandle::openExistingForReadingIn(m_folder, m_name, path());
    if (!file)
        return file;
    const FileResult<FileIdentity> opened = file->identity();
    struct stat held {};
    if (!opened || ::fstat(m_held, &held) != 0 || opened->device != held.st_dev || opened->inode != held.st_ino)
        return FileError(FileErrorKind::Changed, path());
    return file;
}

void TempVoiceFile::remove()
{
    if (m_held < 0)
        return;
    struct stat named {
    }, held{};
    // Only the file this holder locks; never one that took its name.
    if (::fstatat(m_folder, m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(m_held, &held) == 0 &&
        sameFile(named, held))
        ::unlinkat(m_folder, m_name.c_str(), 0);
    ::close(m_held);
    m_held = -1;
    m_name.clear();
}

} // namespace sonavik
