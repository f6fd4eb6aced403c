// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// FFmpeg prints nothing: its log goes to a callback that keeps the last
// warning or error for the message of a failed open. Safe on any thread.

// Installs the callback and caps FFmpeg's allocations; once per process.
void startQuietLog();
void clearLastMessage();
// Writes "`words`: FFmpeg's last message" into `message`, or `words` alone
// when FFmpeg said nothing.
void lastMessageOr(const char* words, char* message, std::size_t messageSize);
