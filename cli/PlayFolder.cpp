// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayFolder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavik {

namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "sonavik-cli-";
constexpr char kVoiceName[] = "/voice.wav";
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

// The process that made a folder "sonavik-cli-PID-XXXXXX"; 0 for any other name.
pid_t ownerOf(const std::string& name)
{
    if (name.rfind(kPrefix, 0) != 0)
        return 0;
    const std::string rest = name.substr(sizeof kPrefix - 1);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash > 9 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
        return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

void removeFoldersOfEndedProcesses(const fs::path& root)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        const pid_t owner = ownerOf(entry.path().filename().string());
        struct stat status {};
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        if (::lstat(entry.path().c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid())
            fs::remove_all(entry.path(), error);
    }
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
    removeFoldersOfEndedProcesses(root);
    std::string pattern = (root / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (pattern.size() + sizeof kVoiceName > sizeof g_folder) {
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
        std::strcpy(g_voiceFile, (pattern + kVoiceName).c_str());
        removeOnStopSignals();
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = reason;
    return made ? std::string(g_voiceFile) : std::string();
}

void removePlayFolder()
{
    removeFiles();
    // A later signal then has nothing to remove, whoever takes the names.
    g_voiceFile[0] = '\0';
    g_folder[0] = '\0';
}

} // namespace sonavik
