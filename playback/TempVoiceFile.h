// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "playback/TempVoicePlace.h"
#include "voiceset/RangeCopy.h"

#include <cstdint>
#include <string>

namespace sonavik {

// One process's or window's temporary voice file, in a folder held open from
// the start. The file is named svk_tmp.wav (or the name given); while another
// live holder has that name, the next free one of svk_tmp-2.wav ... is taken,
// so no two windows ever share a file. A file is held locked from its
// creation until it is removed, and a file that nobody holds locked is a
// leftover of a program that ended without its close. Holders in one folder
// take turns through a lock on the folder, so nobody meets a file between its
// creation and its lock. Used on one thread.
class TempVoiceFile {
public:
    // The window's file, in the folder chosen from `places`.
    explicit TempVoiceFile(const TempVoicePlaces& places = currentTempVoicePlaces());
    // A file named `name` in `folder`, a folder the caller owns.
    TempVoiceFile(const std::string& folder, const std::string& name);
    // Removes the file, and the folder when it was made for this file.
    ~TempVoiceFile();
    TempVoiceFile(const TempVoiceFile&) = delete;
    TempVoiceFile& operator=(const TempVoiceFile&) = delete;

    // The file's path: the name last written, else the first name. Empty when
    // no folder can hold the file.
    std::string path() const;
    // Why the file is not where it usually is, or cannot be anywhere; else empty.
    const std::string& placeNote() const { return m_place.note; }

    // Deletes every file of these names in the folder that no live holder
    // locks: links and leftovers of earlier runs.
    void removeLeftovers();

    // Removes this holder's file, then creates a file anew, with O_EXCL and
    // never through a link, and copies into it the `length` bytes from the
    // set's position on, a chunk at a time. Fails when no folder serves, the
    // file cannot be created, fewer bytes reach it (a read or a write failed)
    // or `progress` cancels; a partly written file is deleted again.
    FileResult<void> rewrite(FileHandle& set, std::uint64_t length, const CopyProgress& progress = {});

    // The file last written, opened for reading in the folder held from the
    // start, never through a link, and checked to be the very file this holder
    // locks: whatever took the folder's name or the file's since is never read.
    FileResult<FileHandle> openWritten() const;

    // Deletes this holder's file, if it has one.
    void remove();

private:
    class FolderTurn;

    void openFolder();
    std::string nameAt(int index) const;
    bool clearName(const std::string& name);
    FileResult<FileHandle> createFile();
    FileResult<void> holdWritten(FileHandle& written);

    TempVoicePlace m_place;
    std::string m_stem;
    std::string m_extension;
    int m_folder = -1;
    std::string m_name; // the name held, empty while none is
    int m_held = -1; // the descriptor whose lock holds m_name
};

} // namespace sonavik
