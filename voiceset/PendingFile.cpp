// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/PendingFile.h"

#include "platform/file/PathParts.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavik {

namespace {

constexpr int kNameAttempts = 100;

// "dir/.name." for "dir/name"; a path without a folder stays in the working one.
std::string hiddenPrefix(const std::string& finalPath)
{
    const PathParts parts = splitPath(finalPath);
    return parts.folder + "." + parts.name + ".";
}

bool nameTaken(const FileError& error)
{
    return error.kind() == FileErrorKind::System && error.systemCode() == EEXIST;
}

} // namespace

std::string randomNameSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = kLetters[pick(generator)];
    return suffix;
}

FileResult<PendingFile> PendingFile::create(std::string finalPath, const NameSource& names)
{
    const std::string prefix = hiddenPrefix(finalPath);
    FileError lastError;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = prefix + names();
        FileResult<FileHandle> file = FileHandle::createNew(path);
        if (file)
            return PendingFile(std::move(finalPath), std::move(path), std::move(*file));
        lastError = file.error();
        if (!nameTaken(lastError))
            break;
    }
    return lastError.withPath(finalPath);
}

PendingFile::PendingFile(std::string finalPath, std::string path, FileHandle file)
    : m_finalPath(std::move(finalPath)), m_path(std::move(path)), m_file(std::move(file))
{
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_finalPath(std::move(other.m_finalPath)), m_path(std::move(other.m_path)), m_file(std::move(other.m_file))
{
    other.m_path.clear();
}

PendingFile::~PendingFile()
{
    (void)m_file.close();
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

FileResult<void> PendingFile::write(const std::byte* bytes, std::size_t count)
{
    return named(m_file.write(bytes, count));
}

FileResult<void> PendingFile::named(FileResult<void> result) const
{
    if (result)
        return result;
    return result.error().withPath(m_finalPath);
}

FileResult<void> PendingFile::commit()
{
    // Only a replaced file can be lost in a crash between rename and write-back,
    // so only then is the new data forced to disk first; fresh files stay as fast
    // as a plain copy. A late write error (a network file system) shows here too.
    struct stat existing {};
    const bool replaces = ::lstat(m_finalPath.c_str(), &existing) == 0;
    if (replaces)
        if (FileResult<void> flushed = m_file.flush(); !flushed)
            return named(flushed);
    if (FileResult<void> closed = m_file.close(); !closed)
        return named(closed);
    if (std::rename(m_path.c_str(), m_finalPath.c_str()) != 0)
        return FileError::fromCreation(errno, m_finalPath);
    m_path.clear();
    return {};
}

} // namespace sonavik
