// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TempVoicePlace.h"

#include "platform/file/FileHandle.h"
#include "platform/file/PathParts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace sonavik {

namespace {

// Picks the folder for the temporary voice file by trying candidates in a fixed order and taking
// the first that passes the checks of owner, mode and write access. currentTempVoicePlaces gathers
// the candidates from the process and its environment, and chooseTempVoicePlace judges them. A
// refused runtime or private folder leaves its reason in the note, which goes out with the folder
// chosen later. freshFolder is the last resort, and its failure is what leaves the folder empty.
constexpr char kNotPrivate[] = "is not a folder of mode 0700 of this user's own";

std::string environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool canWrite(const std::string& folder)
{
    // Creating or deleting a file in a folder takes both the write and the search permission on
    // it.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string privateFolderName(const TempVoicePlaces& places)
{
    return joinPath(places.systemTempFolder, "sonavik-" + std::to_string(::geteuid()));
}

TempVoicePlace freshFolder(const TempVoicePlaces& places, const std::string& taken)
{
    std::string pattern = privateFolderName(places) + "-XXXXXX";
    // mkdtemp creates the folder with mode 0700 and writes the name it found over the six X's, so
    // from here on pattern is the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        const FileError failure = FileError::fromSystem(errno, pattern);
        return {"",
                "no folder can hold the temporary voice: " + taken + " " + kNotPrivate + ", and " + failure.describe(),
                false, failure};
    }
    // The true marks the folder as made for this process, which has TempVoiceFile delete it at its
    // end.
    return {pattern, taken + " " + kNotPrivate + "; the temporary voice lies in " + pattern, true};
}

} // namespace

bool isOwnFolder(const std::string& folder, int exactMode)
{
    struct stat status {};
    // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    const auto mode = static_cast<int>(status.st_mode & 07777);
    // Without an exact mode only the write bits of group and others count: 0755 passes, 0775 does
    // not. An exact mode is compared with the set-id and sticky bits too, so 01700 is not 0700.
    return exactMode < 0 ? (mode & 022) == 0 : mode == exactMode;
}

TempVoicePlace chooseTempVoicePlace(const TempVoicePlaces& places)
{
    const std::string& program = places.programFolder;
    if (!places.installed && !program.empty() && isOwnFolder(program) && canWrite(program))
        return {program, {}};
    std::string note;
    const std::string& runtime = places.runtimeFolder;
    // A relative path is refused, as its meaning would change with the current folder.
    if (runtime.starts_with('/') && isOwnFolder(runtime, 0700) && canWrite(runtime))
        return {runtime, {}};
    // An unset variable is no reason for a note; only a folder that was named and refused is.
    if (!runtime.empty())
        note = "XDG_RUNTIME_DIR " + runtime + " " + kNotPrivate + "; ";
    const std::string privateFolder = privateFolderName(places);
    // A folder made just now is checked all the same: the name may have been taken in between.
    (void)::mkdir(privateFolder.c_str(), 0700);
    // The mkdir fails when the folder is there from an earlier run, so its result says little and
    // this check decides.
    if (isOwnFolder(privateFolder, 0700) && canWrite(privateFolder))
        return {privateFolder, note.empty() ? note : note + "the temporary voice lies in " + privateFolder};
    TempVoicePlace fresh = freshFolder(places, privateFolder);
    fresh.note = note + fresh.note;
    return fresh;
}

bool isInstalledProgramFolder(const std::string& programFolder)
{
    if (programFolder.empty())
        return false;
    // With an error code, a failed lookup counts as not installed instead of throwing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(programFolder) / "../share/applications/sonavik.desktop",
                                   error);
}

TempVoicePlaces currentTempVoicePlaces()
{
    std::error_code tempError;
    const std::filesystem::path systemTemp = std::filesystem::temp_directory_path(tempError);
    std::string programFolder = splitPath(executablePath()).folder;
    // Drops a trailing slash, but keeps the root folder "/" whole.
    if (programFolder.size() > 1 && programFolder.ends_with('/'))
        programFolder.pop_back();
    return {
        programFolder,
        isInstalledProgramFolder(programFolder),
        environmentFolder("XDG_RUNTIME_DIR"),
        tempError || systemTemp.empty() ? std::string("/tmp") : systemTemp.string(),
    };
}

} // namespace sonavik
