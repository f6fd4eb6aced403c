// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sonavik {

// The bytes of one voice: `length` bytes from `start` on in an open file, a
// whole wave file or a voice in place inside its set. Holds the file, and with
// it the file's lock, until it goes. The header check and the decoder read
// through the same one, so that the file they read is the one that was
// checked. Used by one thread at a time.
class VoiceBytes {
public:
    // The whole file at `path`, opened for reading and shared with other readers.
    static FileResult<VoiceBytes> openFile(const std::string& path);

    // The range is cut at the file's end.
    VoiceBytes(FileHandle file, std::uint64_t start, std::uint64_t length);

    std::uint64_t size() const { return m_length; }
    const std::string& path() const { return m_file.path(); }

    // Reads up to `count` bytes from `offset` (from the voice's first byte) on;
    // fewer at the voice's end, none past it.
    FileResult<std::size_t> readAt(std::uint64_t offset, void* buffer, std::size_t count);
    // True when exactly `count` bytes could be read from `offset` on.
    bool readWhole(std::uint64_t offset, void* buffer, std::size_t count);

private:
    FileHandle m_file;
    std::uint64_t m_start;
    std::uint64_t m_length;
};

} // namespace sonavik
