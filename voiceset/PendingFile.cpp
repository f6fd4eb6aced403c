#include "voiceset/PendingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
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
    const std::size_t slash = finalPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return finalPath.substr(0, nameStart) + "." + finalPath.substr(nameStart) + ".";
}

} // namespace

PendingFile::PendingFile(std::string finalPath) : m_finalPath(std::move(finalPath))
{
    const std::string prefix = hiddenPrefix(m_finalPath);
    // O_EXCL rather than mkostemp: the kernel then applies the umask to 0666,
    // so the saved file gets the mode any newly created file would get.
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_path = prefix + randomSuffix();
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_path.clear();
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

PendingFile::~PendingFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

bool PendingFile::write(const std::byte* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(m_fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool PendingFile::commit()
{
    if (m_fd < 0)
        return false;
    // Only a replaced file can be lost in a crash between rename and write-back,
    // so only then is the new data forced to disk first; fresh files stay as fast
    // as a plain copy. A late write error (a network file system) shows here too.
    struct stat existing {};
    const bool replaces = ::lstat(m_finalPath.c_str(), &existing) == 0;
    const bool flushed = !replaces || ::fdatasync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!flushed || !closed || ::rename(m_path.c_str(), m_finalPath.c_str()) != 0)
        return false;
    m_path.clear();
    return true;
}

} // namespace sonavik
