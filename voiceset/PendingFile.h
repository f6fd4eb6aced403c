// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "platform/file/RemovedOnSignal.h"
#include "voiceset/RangeCopy.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>

namespace sonavik {

// Gives the random part of a hidden file's name, six letters or digits.
using NameSource = std::function<std::string()>;

// Puts a test's double of the file system over a pending file's raw file.
using FileLayer = std::function<std::unique_ptr<RawFile>(std::unique_ptr<RawFile>)>;

// Six random letters and digits.
std::string randomNameSuffix();

// Where a pending file's bytes wait until it is committed.
enum class PendingStore {
    // In a file with no name (O_TMPFILE) in the final name's folder, which
    // nothing that ends the process can leave behind; it takes a hidden name
    // only at the commit, just before the final one. Where the file system
    // cannot make one, as in Hidden.
    UnnamedWherePossible,
    // In a hidden file ".sonavik-NAME.XXXXXX" beside the final name, removed
    // by a signal handler that removeHeldFilesAndEnd is (sonavik's programs set
    // it in main); one left by a SIGKILL goes at the next sweep of the folder.
    Hidden,
};

// A file being written for `finalPath`: created new (never an existing file),
// with mode 0666 less the umask, exclusively locked (flock) and, from when it
// has a hidden name, marked as Sonavik's by the extended attribute
// user.sonavik.pending (a file with no name needs no mark). It takes the
// final name only when committed, replacing any file of that name, whose
// permission bits it then takes; until then a file of the final name stays as
// it was. It stays open and locked until it has the final name, so that no
// sweep of another save takes it on the way; the mark goes once it has it.
// An older file the user could not write (no write bit, or write permission
// denied) is never replaced: create and commit fail (ReadOnly). Dropped
// uncommitted, it is removed.
//
// A sweep tells the hidden files that killed saves left from everyone else's
// by all of these: the name ".sonavik-NAME.XXXXXX", the mark, this user as
// owner, a regular file, and no lock of any kind held on it. Tools that write
// ".NAME.XXXXXX" while they copy (rsync and many more) use neither the prefix
// nor the mark, so their files are never touched; nor are the unmarked hidden
// files of older versions, which cannot be told from those. Where the file
// system keeps no extended attributes a pending file goes unmarked and is
// never swept.
class PendingFile {
public:
    // Makes the file. A name taken by another file is tried again with
    // another from `names`, up to 100 names. Fails with the reason of the last
    // creation, e.g. the folder is missing (FolderMissing) or read-only, told
    // of `finalPath`.
    static FileResult<PendingFile> create(std::string finalPath, const NameSource& names = randomNameSuffix,
                                          PendingStore store = PendingStore::UnnamedWherePossible,
                                          const FileLayer& layer = {});

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // The hidden file's path while it has one; empty for a file with no name.
    const std::string& path() const { return m_path; }

    // Appends the bytes whole. Failures here and in commit name the final path.
    FileResult<void> write(const std::byte* bytes, std::size_t count);
    // The same at `offset`, for a writer that comes back to fill in a header.
    FileResult<void> writeAt(std::uint64_t offset, const std::byte* bytes, std::size_t count);

    // Appends the `length` bytes from `start` on of `source` (copyRange, through `buffer`).
    FileResult<void> copyFrom(FileHandle& source, std::uint64_t start, std::uint64_t length,
                              std::span<std::byte> buffer, const CopyProgress& progress = {});

    // Starts writing the bytes out when the file is to replace an older one,
    // so that makeDurable waits less; a fresh file is left to the system.
    void startWriteBack();

    // Forces the bytes to the disk when the commit is to replace an older
    // file, which a crash between the rename and the write-back could cost;
    // a fresh file stays as fast as a plain copy. Saves of many files call it
    // for each once all are written, so that they wait on the disk together.
    FileResult<void> makeDurable();

    // Gives the file the final name, then closes it. Where no file has that
    // name, a file with no name takes it at once and never replaces one that
    // comes meanwhile; else a file with no name first gets a hidden one (tried
    // as at create), forced to the disk unless makeDurable did it, and that is
    // renamed over the final name. Fails when the data could not be written
    // out, or the rename failed (a folder of that name, say; the folder gone
    // is FolderMissing, the hidden file gone is Removed); the file is then
    // removed by the destructor.
    FileResult<void> commit();

private:
    PendingFile(std::string finalPath, std::string path, FileHandle file, NameSource names);
    static FileResult<PendingFile> createIn(std::string finalPath, const NameSource& names, PendingStore store);
    static FileResult<PendingFile> createHidden(std::string finalPath, const NameSource& names);
    FileResult<void> nameHidden();
    FileResult<void> replace(const std::optional<struct stat>& older);
    FileResult<void> renamed();
    FileResult<void> finishCommit();
    FileError renameFailure(int code) const;
    // A failure of the pending file, told of the final path the user asked for.
    FileResult<void> named(FileResult<void> result) const;

    std::string m_finalPath;
    std::string m_path;
    FileHandle m_file;
    NameSource m_names;
    RemovedOnSignal m_removedOnSignal;
    bool m_durable = false;
    bool m_replaces = false;
    bool m_marked = false;
};

// Removes the hidden files in `folder` whose final name passes `isFinalName`
// and that killed saves left, told as above (removeStaleMarkedFiles). Reports
// nothing; a file it cannot judge stays.
void sweepStalePendingFiles(const std::string& folder, const std::function<bool(const std::string&)>& isFinalName);

} // namespace sonavik
