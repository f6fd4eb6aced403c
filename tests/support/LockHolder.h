// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sonavik::test {

// How another program locks a file it holds open.
enum class HeldLock {
    None, // open and written to, but not locked, as a copy in progress
    FlockExclusive,
    FlockShared,
    PosixWrite, // fcntl(F_SETLK) or lockf
    PosixRead,
    OpenFileWrite, // fcntl(F_OFD_SETLK)
    OpenFileRead,
};

// Another process that holds `path` open for reading and writing under
// `lock` until the object goes, when it is killed.
class LockHolder {
public:
    LockHolder(const std::string& path, HeldLock lock)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDWR | O_APPEND);
            if (fd < 0 || !take(fd, lock) || ::write(ready[1], "1", 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        m_holds = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the process took the lock and holds it now.
    bool holds() const { return m_holds; }

private:
    static bool take(int fd, HeldLock lock)
    {
        struct flock whole {};
        whole.l_whence = SEEK_SET;
        whole.l_type = lock == HeldLock::PosixRead || lock == HeldLock::OpenFileRead ? F_RDLCK : F_WRLCK;
        switch (lock) {
        case HeldLock::None:
            return ::write(fd, "more", 4) == 4;
        case HeldLock::FlockExclusive:
            return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        case HeldLock::FlockShared:
            return ::flock(fd, LOCK_SH | LOCK_NB) == 0;
        case HeldLock::PosixWrite:
        case HeldLock::PosixRead:
            return ::fcntl(fd, F_SETLK, &whole) == 0;
        case HeldLock::OpenFileWrite:
        case HeldLock::OpenFileRead:
            return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
        }
        return false;
    }

    pid_t m_pid = -1;
    bool m_holds = false;
};

} // namespace sonavik::test
