// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "voiceset/RangeCopy.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sonavik {

// The folders that may hold the temporary voice file, and the test of whether
// a folder can be written, which tests replace (they run as root).
struct TempVoicePlaces {
    std::string programFolder; // the running program's folder; empty if unknown
    std::string runtimeFolder; // the user's runtime folder; empty if unset
    std::string systemTempFolder; // the system's temporary folder
    std::function<bool(const std::string& folder)> canWrite;
};

// The path of svk_tmp.wav: beside the program's file when that folder can be
// written (an installed program's cannot), else in the user's runtime folder,
// else in sonavik-UID under the system's temporary folder, made with mode 0700
// when missing and used only while it is a real folder of this user's own with
// that mode, so that nobody else can put a file or a link in its place. Empty
// when no place can hold the file.
std::string chooseTempVoicePath(const TempVoicePlaces& places);

// The places of this process: its executable's folder, XDG_RUNTIME_DIR and
// the system's temporary folder (TMPDIR or /tmp), tested with access(2).
TempVoicePlaces currentTempVoicePlaces();

// The temporary voice file of this process; see chooseTempVoicePath.
std::string tempVoicePath();

// Deletes the file at `path`, creates it anew and copies into it the `length`
// bytes from the set's position on, a chunk at a time. Fails when the file
// cannot be created or fewer bytes reach it (a read or a write failed), or
// `progress` cancels; a partly written file is deleted again.
FileResult<void> rewriteTempVoiceFile(FileHandle& set, std::uint32_t length, const std::string& path,
                                      const CopyProgress& progress = {});

} // namespace sonavik
