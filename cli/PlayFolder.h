// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sonavik {

// The play command's private folder for its voice file, under the system's
// temporary folder and named after the process, so that neither a running
// window, another play command nor another user's file can stand in its place.
// From then on SIGINT, SIGTERM and SIGHUP remove the folder and end the process
// as the signal would. Folders left by processes that no longer run (ended by
// SIGKILL while they copied a voice) are removed first. Returns the voice
// file's path; empty, with errno set, when no folder can be made.
std::string makePlayFolder();

// Removes the voice file and the folder; does nothing once they are gone.
void removePlayFolder();

} // namespace sonavik
