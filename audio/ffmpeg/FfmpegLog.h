// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// FFmpeg prints nothing: its log goes to a callback that hands the last
// warning or error to the capture of the thread that logged it, for the
// message of a failed call. What a thread without a capture logs is dropped.

// Installs the callback and caps FFmpeg's allocations; once per process.
void startQuietLog();

// Keeps FFmpeg's last warning or error of this thread while it lives: one on
// the stack of each call into FFmpeg, so that calls on other threads, such as
// a list's reader and the player, never see each other's words. The innermost
// capture of a thread takes what it logs.
class LogCapture {
public:
    // The longest message kept, with its terminating null.
    static constexpr std::size_t kMessageBytes = 256;

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Takes a piece of a line as FFmpeg logs it.
    void keep(const char* text);
    // Writes "`words`: the last message" into `message`, or `words` alone when
    // FFmpeg said nothing on this thread since the capture began. The message
    // is FFmpeg's last line without its advice to report the file to it.
    void lastMessageOr(const char* words, char* message, std::size_t messageSize) const;

private:
    void endLine();

    LogCapture* m_outer;
    char m_line[kMessageBytes] = {};
    char m_last[kMessageBytes] = {};
};
