// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayFolder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavik {

namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "sonavik-cli-";
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Fixed storage: a signal handler may make only async-signal-safe calls.
char g_folder[PATH_MAX];
char g_voiceFile[PATH_MAX];

void removeFiles()
{
    ::unlink(g_voiceFile);
    ::rmdir(g_folder);
}

void removeFilesAndEnd(int signal)
{
    removeFiles();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

fs::path temporaryRoot()
{
    std::error_code error;
    const fs::path root = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : root;
}

bool isUnlocked(int fd)
{
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A folder of this user's whose voice file no live play holds locked. The
// folder is locked while a play creates or deletes the file in it, and an
// empty folder may be that of a play that is just starting.
bool isLeftOver(const fs::path& folder)
{
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int voiceFd = ::openat(folderFd, kPlayVoiceName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    std::error_code error;
    const bool leftOver =
        isUnlocked(folderFd) && (voiceFd >= 0 ? isUnlocked(voiceFd) : !fs::is_empty(folder, error) && !error);
    for (const int fd : {voiceFd, folderFd})
        if (fd >= 0)
            ::close(fd);
    return leftOver;
}

void removeLeftOverFolders(const fs::path& root)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error))
        if (entry.path().filename().string().starts_with(kPrefix) && isLeftOver(entry.path()))
            fs::remove_all(entry.path(), error);
}

void removeOnStopSignals()
{
    struct sigaction action {};
    action.sa_handler = removeFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

std::string makePlayFolder()
{
    const fs::path root = temporaryRoot();
    removeLeftOverFolders(root);
    std::string pattern = (root / (std::string(kPrefix) + "XXXXXX")).string();
    if (pattern.size() + sizeof kPlayVoiceName + 1 > sizeof g_folder) {
        errno = ENAMETOOLONG;
        return {};
    }
    // No signal may end the process between making the folder and knowing to remove it.
    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    for (int signal : kStopSignals)
        sigaddset(&stopSignals, signal);
    ::sigprocmask(SIG_BLOCK, &stopSignals, &previous);
    const bool made = ::mkdtemp(pattern.data()) != nullptr;
    const int reason = errno;
    if (made) {
        std::strcpy(g_folder, pattern.c_str());
        std::strcpy(g_voiceFile, (pattern + "/" + kPlayVoiceName).c_str());
        removeOnStopSignals();
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = reason;
    return made ? pattern : std::string();
}

void removePlayFolder()
{
    removeFiles();
    // A later signal then has nothing to remove, whoever takes the names.
    g_voiceFile[0] = '\0';
    g_folder[0] = '\0';
}

} // namespace sonavik
