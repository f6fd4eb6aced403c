// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TempVoiceFile.h"

#include "platform/file/PathParts.h"
#include "voiceset/RangeCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace sonavik {

namespace {

constexpr char kFileName[] = "svk_tmp.wav";

// A folder made by this user with mode 0700, or one already there that is just that.
bool isPrivateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

std::string environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string chooseTempVoicePath(const TempVoicePlaces& places)
{
    if (!places.programFolder.empty() && places.canWrite(places.programFolder))
        return joinPath(places.programFolder, kFileName);
    if (places.runtimeFolder.starts_with('/') && places.canWrite(places.runtimeFolder))
        return joinPath(places.runtimeFolder, kFileName);
    const std::string privateFolder = joinPath(places.systemTempFolder, "sonavik-" + std::to_string(::geteuid()));
    return isPrivateFolder(privateFolder) ? joinPath(privateFolder, kFileName) : std::string();
}

TempVoicePlaces currentTempVoicePlaces()
{
    std::error_code error;
    const std::filesystem::path systemTemp = std::filesystem::temp_directory_path(error);
    return {
        splitPath(executablePath()).folder,
        environmentFolder("XDG_RUNTIME_DIR"),
        error ? std::string("/tmp") : systemTemp.string(),
        [](const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; },
    };
}

std::string tempVoicePath()
{
    return chooseTempVoicePath(currentTempVoicePlaces());
}

FileResult<void> rewriteTempVoiceFile(FileHandle& set, std::uint32_t length, const std::string& path,
                                      const CopyProgress& progress)
{
    (void)deleteFile(path);
    FileResult<FileHandle> file = FileHandle::createAlwaysForReadWrite(path);
    if (!file)
        return file.error();
    FileResult<void> copied = copyBytes(set, length, withProgress(writerTo(*file), progress));
    FileResult<void> closed = file->close();
    if (!copied || !closed)
        (void)deleteFile(path);
    return copied ? closed : copied;
}

} // namespace sonavik
