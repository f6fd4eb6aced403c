// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/DragFolder.h"

#include "platform/file/PathParts.h"
#include "playback/TempVoicePlace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace sonavik {

namespace {

// Removes `folder` and all it holds; links inside are removed, never followed.
void removeFolder(const std::string& folder)
{
    // With an error code, remove_all does not throw for an entry it cannot delete, which matters
    // because the destructor calls this too.
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

} // namespace

DragFolder::DragFolder(std::string runtimeFolder, std::string tempFolder)
    : m_runtimeFolder(std::move(runtimeFolder)), m_tempFolder(std::move(tempFolder))
{
}

DragFolder::DragFolder() : DragFolder(currentTempVoicePlaces().runtimeFolder, currentTempVoicePlaces().systemTempFolder)
{
}

DragFolder::~DragFolder()
{
    // Each drag's folder lies inside the root, so this takes the current one with it; before the
    // first drag the root is empty and nothing is removed.
    removeFolder(m_root);
}

FileResult<void> DragFolder::makeRoot()
{
    const bool runtimeIsPrivate = m_runtimeFolder.starts_with('/') && isOwnFolder(m_runtimeFolder, 0700);
    // mkdtemp overwrites the six X in place, so the string must be writable and end in them.
    std::string pattern = joinPath(runtimeIsPrivate ? m_runtimeFolder : m_tempFolder, "sonavik-drag-XXXXXX");
    // mkdtemp makes a new folder of mode 0700 or fails: nothing of another's is taken over.
    if (::mkdtemp(pattern.data()) == nullptr)
        return FileError::fromSystem(errno, pattern);
    m_root = pattern;
    return {};
}

FileResult<std::string> DragFolder::nextDrag()
{
    if (m_root.empty()) {
        if (FileResult<void> made = makeRoot(); !made)
            return made.error();
    }
    // Cleared at once, so that a failed mkdir below leaves no name of a folder already removed.
    removeFolder(m_current);
    m_current.clear();
    // The count rises even when mkdir fails, so no name is tried twice: "1", then "2", even if the
    // removal of "1" left something behind.
    const std::string folder = joinPath(m_root, std::to_string(++m_drags));
    if (::mkdir(folder.c_str(), 0700) != 0)
        return FileError::fromSystem(errno, folder);
    m_current = folder;
    return folder;
}

} // namespace sonavik
