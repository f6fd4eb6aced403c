// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sonavik {

// The name of the voice file in the play folder.
inline constexpr char kPlayVoiceName[] = "voice.wav";

// The play command's private folder for its voice file, made fresh under the
// system's temporary folder, so that neither a running window, another play
// command nor another user's file can stand in its place. From then on
// SIGINT, SIGTERM and SIGHUP remove it and end the process as the signal
// would. Folders whose voice file nobody holds locked any more (left by a play
// ended by SIGKILL while it copied a voice) are removed first, whichever
// process or PID namespace made them. Returns the
// folder's path; empty, with errno set, when no folder can be made.
std::string makePlayFolder();

// Removes the voice file and the folder; does nothing once they are gone.
void removePlayFolder();

} // namespace sonavik
