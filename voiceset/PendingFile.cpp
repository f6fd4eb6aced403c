// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/PendingFile.h"

#include "platform/file/PathParts.h"
#include "platform/file/StaleFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavik {

namespace {

constexpr int kNameAttempts = 100;
constexpr std::size_t kSuffixLength = 6;
// No other program names its files so: the sweep looks at no other name.
constexpr char kHiddenStart[] = ".sonavik-";
// The extended attribute no other program sets: the sweep removes no file without it.
constexpr char kPendingMark[] = "user.sonavik.pending";

// "dir/.sonavik-name." for "dir/name"; a path without a folder stays in the working one.
std::string hiddenPrefix(const std::string& finalPath)
{
    const PathParts parts = splitPath(finalPath);
    return parts.folder + kHiddenStart + parts.name + ".";
}

std::string folderOf(const std::string& finalPath)
{
    const std::string folder = splitPath(finalPath).folder;
    return folder.empty() ? "." : folder;
}

bool nameTaken(const FileError& error)
{
    return error.kind() == FileErrorKind::System && error.systemCode() == EEXIST;
}

bool unnamedUnsupported(const FileError& error)
{
    return error.kind() == FileErrorKind::System && (error.systemCode() == EOPNOTSUPP || error.systemCode() == EISDIR);
}

// Tries `attempt` with hidden names from `names` while the name tried is taken.
template<typename Attempt>
FileError tryHiddenNames(const std::string& finalPath, const NameSource& names, Attempt attempt)
{
    const std::string prefix = hiddenPrefix(finalPath);
    FileError lastError;
    for (int i = 0; i < kNameAttempts; ++i) {
        const FileResult<void> tried = attempt(prefix + names());
        if (tried)
            return FileError();
        lastError = tried.error();
        if (!nameTaken(lastError))
            break;
    }
    return lastError;
}

// The final name of a hidden file's name ".sonavik-NAME.XXXXXX"; empty for any other name.
std::string finalNameOf(const std::string& hiddenName)
{
    const std::size_t start = sizeof kHiddenStart - 1;
    if (hiddenName.size() < start + 1 + 1 + kSuffixLength || !hiddenName.starts_with(kHiddenStart) ||
        hiddenName[hiddenName.size() - kSuffixLength - 1] != '.')
        return {};
    const std::string suffix = hiddenName.substr(hiddenName.size() - kSuffixLength);
    for (const char c : suffix)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    return hiddenName.substr(start, hiddenName.size() - kSuffixLength - 1 - start);
}

// Marks a new pending file as Sonavik's, for the sweep of those a killed save
// left. Where the file system keeps no extended attributes the file stays
// unmarked: the save goes on, and the sweep never takes it.
FileHandle marked(FileHandle file)
{
    (void)file.setMark(kPendingMark);
    return file;
}

// The older file at `finalPath` that a commit replaces; nothing when there is
// none to respect (no file, or not a regular one, which rename judges).
std::optional<struct stat> olderFile(const std::string& finalPath)
{
    struct stat older {};
    if (::lstat(finalPath.c_str(), &older) != 0 || !S_ISREG(older.st_mode))
        return std::nullopt;
    return older;
}

// A file with no write bit counts as read-only even for root, as a file of the
// read-only attribute could not be deleted on the original platform.
FileResult<void> checkWritable(const std::string& finalPath, const std::optional<struct stat>& older)
{
    if (older && ((older->st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, finalPath.c_str(), W_OK, AT_EACCESS) != 0))
        return FileError(FileErrorKind::ReadOnly, finalPath);
    return {};
}

} // namespace

std::string randomNameSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(kSuffixLength, ' ');
    for (char& letter : suffix)
        letter = kLetters[pick(generator)];
    return suffix;
}

FileResult<PendingFile> PendingFile::create(std::string finalPath, const NameSource& names, PendingStore store,
                                            const FileLayer& layer)
{
    if (FileResult<void> writable = checkWritable(finalPath, olderFile(finalPath)); !writable)
        return writable.error();
    const bool replaces = olderFile(finalPath).has_value();
    FileResult<PendingFile> pending = createIn(std::move(finalPath), names, store);
    if (pending) {
        pending->m_file.layer(layer);
        pending->m_replaces = replaces;
    }
    return pending;
}

FileResult<PendingFile> PendingFile::createIn(std::string finalPath, const NameSource& names, PendingStore store)
{
    if (store == PendingStore::Hidden)
        return createHidden(std::move(finalPath), names);
    // Marked only once it takes a hidden name, which a fresh file never does.
    FileResult<FileHandle> file = FileHandle::createUnnamed(folderOf(finalPath));
    if (file)
        return PendingFile(std::move(finalPath), {}, std::move(*file), names);
    if (unnamedUnsupported(file.error()))
        return createHidden(std::move(finalPath), names);
    return file.error().withPath(finalPath);
}

FileResult<PendingFile> PendingFile::createHidden(std::string finalPath, const NameSource& names)
{
    FileResult<FileHandle> file = FileError();
    std::string path;
    RemovedOnSignal removedOnSignal;
    // No signal may fall between the creation and the removal it would then need.
    const SignalBlock blocked;
    const FileError failed = tryHiddenNames(finalPath, names, [&](const std::string& tried) -> FileResult<void> {
        file = FileHandle::createNew(tried);
        if (!file)
            return file.error();
        path = tried;
        removedOnSignal = RemovedOnSignal(path);
        return {};
    });
    if (!file)
        return failed.withPath(finalPath);
    PendingFile pending(std::move(finalPath), std::move(path), marked(std::move(*file)), names);
    pending.m_removedOnSignal = std::move(removedOnSignal);
    pending.m_marked = true;
    return pending;
}

PendingFile::PendingFile(std::string finalPath, std::string path, FileHandle file, NameSource names)
    : m_finalPath(std::move(finalPath)), m_path(std::move(path)), m_file(std::move(file)), m_names(std::move(names))
{
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_finalPath(std::move(other.m_finalPath)), m_path(std::move(other.m_path)), m_file(std::move(other.m_file)),
      m_names(std::move(other.m_names)), m_removedOnSignal(std::move(other.m_removedOnSignal)),
      m_durable(other.m_durable), m_replaces(other.m_replaces), m_marked(other.m_marked)
{
    other.m_path.clear();
}

PendingFile::~PendingFile()
{
    // Removed while still locked, so that no sweep judges it meanwhile.
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    (void)m_file.close();
}

FileResult<void> PendingFile::write(const std::byte* bytes, std::size_t count)
{
    return named(m_file.write(bytes, count));
}

FileResult<void> PendingFile::copyFrom(FileHandle& source, std::uint64_t start, std::uint64_t length,
                                       std::span<std::byte> buffer, const CopyProgress& progress)
{
    const FileResult<void> copied = copyRange(source, start, length, m_file, buffer, progress);
    // A failure of the source names the source; one of this file is told of the final path.
    if (copied || copied.error().path() != m_file.path())
        return copied;
    return named(copied);
}

void PendingFile::startWriteBack()
{
    if (m_replaces)
        m_file.startWriteBack();
}

FileResult<void> PendingFile::makeDurable()
{
    if (m_durable || !olderFile(m_finalPath))
        return {};
    if (FileResult<void> flushed = m_file.flush(); !flushed)
        return named(flushed);
    m_durable = true;
    return {};
}

FileResult<void> PendingFile::writeAt(std::uint64_t offset, const std::byte* bytes, std::size_t count)
{
    if (const FileResult<std::int64_t> moved = m_file.seek(static_cast<std::int64_t>(offset), SeekFrom::Begin); !moved)
        return named(moved.error());
    return write(bytes, count);
}

FileResult<void> PendingFile::named(FileResult<void> result) const
{
    if (result)
        return result;
    return result.error().withPath(m_finalPath);
}

FileResult<void> PendingFile::nameHidden()
{
    std::string linked;
    (void)m_file.setMark(kPendingMark);
    m_marked = true;
    // No signal may fall between the naming and the removal it would then need.
    const SignalBlock blocked;
    const FileError failed = tryHiddenNames(m_finalPath, m_names, [&](const std::string& tried) -> FileResult<void> {
        const FileResult<void> done = m_file.link(tried);
        if (done)
            linked = tried;
        return done;
    });
    if (linked.empty())
        return failed.withPath(m_finalPath);
    m_path = linked;
    m_removedOnSignal = RemovedOnSignal(m_path);
    return {};
}

// The rename fails with ENOENT when the folder went, and also when only the
// hidden file did, which another program removed.
FileError PendingFile::renameFailure(int code) const
{
    struct stat folder {};
    if (code == ENOENT && ::stat(folderOf(m_finalPath).c_str(), &folder) == 0)
        return FileError(FileErrorKind::Removed, m_finalPath);
    return FileError::fromCreation(code, m_finalPath);
}

FileResult<void> PendingFile::commit()
{
    const std::optional<struct stat> older = olderFile(m_finalPath);
    if (older || !m_path.empty())
        return replace(older);
    if (FileResult<void> written = m_file.checkWritten(); !written)
        return named(written);
    // A link never replaces a file: one that took the name since is replaced
    // as any older one.
    const FileResult<void> linked = m_file.link(m_finalPath);
    if (linked)
        return finishCommit();
    if (!nameTaken(linked.error()))
        return linked;
    return replace(olderFile(m_finalPath));
}

FileResult<void> PendingFile::replace(const std::optional<struct stat>& older)
{
    if (FileResult<void> writable = checkWritable(m_finalPath, older); !writable)
        return writable;
    // Only a replaced file can be lost in a crash between rename and write-back,
    // so only then is the new data forced to disk first. A late write error (a
    // network file system) shows here too.
    if (older) {
        if (FileResult<void> kept = m_file.setPermissions(older->st_mode & 0777); !kept)
            return named(kept);
        if (FileResult<void> flushed = makeDurable(); !flushed)
            return flushed;
    }
    if (FileResult<void> written = m_file.checkWritten(); !written)
        return named(written);
    if (m_path.empty())
        if (FileResult<void> linked = nameHidden(); !linked)
            return linked;
    // Where no file was to be replaced, one that took the name since is not
    // replaced unseen: it is respected as an older file.
    if (!older && ::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, m_finalPath.c_str(), RENAME_NOREPLACE) == 0)
        return renamed();
    if (!older && errno == EEXIST)
        if (const std::optional<struct stat> came = olderFile(m_finalPath))
            return replace(came);
    // Renamed while still open and locked: no sweep takes a file held so.
    if (std::rename(m_path.c_str(), m_finalPath.c_str()) != 0)
        return renameFailure(errno);
    return renamed();
}

FileResult<void> PendingFile::renamed()
{
    m_path.clear();
    m_removedOnSignal = RemovedOnSignal();
    return finishCommit();
}

FileResult<void> PendingFile::finishCommit()
{
    // The saved file is no longer pending; a mark left on it would do no harm,
    // as the sweep looks at hidden names only. A file with no name that took
    // its final name at once was never marked.
    if (m_marked)
        (void)m_file.clearMark(kPendingMark);
    return named(m_file.close());
}

void sweepStalePendingFiles(const std::string& folder, const std::function<bool(const std::string&)>& isFinalName)
{
    removeStaleMarkedFiles(folder, kPendingMark, [&isFinalName](const std::string& name) {
        const std::string finalName = finalNameOf(name);
        return !finalName.empty() && isFinalName(finalName);
    });
}

} // namespace sonavik
