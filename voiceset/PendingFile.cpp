// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/PendingFile.h"

#include "platform/file/PathParts.h"

#include <cerrno>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavik {

namespace {

constexpr int kNameAttempts = 100;

std::string randomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = kLetters[pick(generator)];
    return suffix;
}

// "dir/.name." for "dir/name"; a path without a folder stays in the working one.
std::string hiddenPrefix(const std::string& finalPath)
{
    const PathParts parts = splitPath(finalPath);
    return parts.folder + "." + parts.name + ".";
}

} // namespace

PendingFile::PendingFile(std::string finalPath) : m_finalPath(std::move(finalPath))
{
    const std::string prefix = hiddenPrefix(m_finalPath);
    for (int attempt = 0; attempt < kNameAttempts && !m_file.isOpen(); ++attempt) {
        m_path = prefix + randomSuffix();
        m_file = FileHandle::createNew(m_path);
        if (!m_file.isOpen() && errno != EEXIST)
            break;
    }
    if (!m_file.isOpen())
        m_path.clear();
}

PendingFile::~PendingFile()
{
    m_file.close();
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

bool PendingFile::write(const std::byte* bytes, std::size_t count)
{
    return m_file.write(bytes, count) == count;
}

bool PendingFile::commit()
{
    if (!m_file.isOpen())
        return false;
    // Only a replaced file can be lost in a crash between rename and write-back,
    // so only then is the new data forced to disk first; fresh files stay as fast
    // as a plain copy. A late write error (a network file system) shows here too.
    struct stat existing {};
    const bool replaces = ::lstat(m_finalPath.c_str(), &existing) == 0;
    const bool flushed = !replaces || m_file.flush();
    const bool closed = m_file.close();
    if (!flushed || !closed || ::rename(m_path.c_str(), m_finalPath.c_str()) != 0)
        return false;
    m_path.clear();
    return true;
}

} // namespace sonavik
