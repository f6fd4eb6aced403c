// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/StaleFiles.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace sonavik {

namespace {

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

std::vector<std::string> namesIn(int folder, const std::function<bool(const std::string&)>& chosen)
{
    std::vector<std::string> names;
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* const entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(entries))
        if (chosen(entry->d_name))
            names.emplace_back(entry->d_name);
    ::closedir(entries);
    return names;
}

bool isOwnRegularFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// Whether any process holds the file under a lock of either kind. The flock
// and the read lock taken here keep new writers of both kinds out until the
// descriptor closes; a record lock taken only for reading could still come
// between the test and the removal.
bool heldByAnyone(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0)
        return true;
    whole.l_type = F_WRLCK;
    return ::fcntl(fd, F_OFD_GETLK, &whole) != 0 || whole.l_type != F_UNLCK;
}

bool namesSameFile(int folder, const std::string& name, const struct stat& held)
{
    struct stat named {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino;
}

// Cheap tests first, and the locks last: a file not marked as the caller's is
// never locked here, not even for a moment.
void removeIfStale(int folder, const std::string& name, const std::string& mark)
{
    const Descriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !isOwnRegularFile(status))
        return;
    if (::fgetxattr(file.get(), mark.c_str(), nullptr, 0) < 0 || heldByAnyone(file.get()))
        return;
    if (namesSameFile(folder, name, status))
        ::unlinkat(folder, name.c_str(), 0);
}

} // namespace

void removeStaleMarkedFiles(const std::string& folder, const std::string& mark,
                            const std::function<bool(const std::string&)>& chosen)
{
    const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0)
        return;
    for (const std::string& name : namesIn(opened.get(), chosen))
        removeIfStale(opened.get(), name, mark);
}

} // namespace sonavik
