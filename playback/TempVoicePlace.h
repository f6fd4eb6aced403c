// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileError.h"

#include <string>

namespace sonavik {

// The folders that may hold the temporary voice file.
struct TempVoicePlaces {
    std::string programFolder; // the running program's folder; empty if unknown
    bool installed = false; // the program was installed, by a package or by `cmake --install`
    std::string runtimeFolder; // XDG_RUNTIME_DIR; empty if unset
    std::string systemTempFolder; // TMPDIR or /tmp
};

// Where the temporary voice goes, and why there when it is not the usual place.
struct TempVoicePlace {
    std::string folder; // empty when no folder can hold it
    std::string note; // why a fallback serves, or why none does; empty otherwise
    bool madeForThisProcess = false; // a fresh folder, to be removed at the end
    FileError failure{}; // while `folder` is empty: the folder that could not be made, and why
};

// Chooses the folder, so that no other user can put a file or a link where
// the voice is written:
// - the program's folder, when the program is not installed and the folder is
//   this user's own, writable and closed to writes by others;
// - else the runtime folder, when it is this user's own real folder of mode 0700;
// - else sonavik-UID under the system's temporary folder, made with mode 0700
//   when missing and taken only while it is just that;
// - else, when that name is taken, a fresh folder sonavik-UID-XXXXXX beside it.
TempVoicePlace chooseTempVoicePlace(const TempVoicePlaces& places);

// Whether the program's folder is that of an installed program: its desktop
// entry lies in ../share/applications, as a package and `cmake --install` put it.
bool isInstalledProgramFolder(const std::string& programFolder);

// The places of this process.
TempVoicePlaces currentTempVoicePlaces();

// A real folder (not a link) of this user's own that no one else may write; with
// `exactMode`, its permission bits must be exactly that.
bool isOwnFolder(const std::string& folder, int exactMode = -1);

} // namespace sonavik
