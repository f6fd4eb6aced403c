// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "voiceset/PageMemory.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sonavik {

// What one read of a run of the file brought: the bytes that came, and why
// the rest did not where the run ends before the file does.
struct ReadOutcome {
    std::size_t count = 0;
    std::optional<FileError> failure;
};

// Reads `count` bytes at `offset` into `into`. A read that comes back short
// before `fileSize` is asked once more where it stopped, since
// FileHandle::readAt tells a failure only when no byte came: that read tells
// it, or else the file has shrunk (ShortFile).
ReadOutcome readRun(FileHandle& file, std::byte* into, std::size_t count, std::uint64_t offset, std::uint64_t fileSize);

// Hands out runs of a file's bytes, front to back, from memory that it fills
// by positioned reads at page-aligned offsets. While the runs follow on, each
// read asks for a whole block; after a skip forward it reads only the pages
// the run needs, so that what lies skipped is never read.
class BlockReader {
public:
    // `longestRun` bounds the count of bytesAt; `fileSize` is where a short
    // read is the file's end rather than a failure.
    BlockReader(FileHandle& file, std::uint64_t fileSize, std::size_t blockSize, std::size_t longestRun);

    // The file's bytes from `offset` on: `count` of them, or fewer where the
    // file ends or a read fails. Valid until the next call; `offset` never
    // goes back from one call to the next.
    std::span<const std::byte> bytesAt(std::uint64_t offset, std::size_t count);
    // Why the bytes held end where they do, when a read failed there.
    const std::optional<FileError>& failure() const { return m_failure; }

private:
    void startAt(std::uint64_t offset);
    void makeRoom(std::uint64_t offset, std::size_t size);
    void readMore(std::size_t size);
    std::byte* at(std::uint64_t offset) const { return m_held + (offset - m_start); }

    FileHandle& m_file;
    const std::uint64_t m_fileSize;
    const std::size_t m_blockSize;
    const std::size_t m_frontRoom; // room before the block for the part of a run that the last read left
    const std::size_t m_capacity;
    PageMemory m_memory;
    std::byte* m_held = nullptr; // where the byte at m_start is
    std::uint64_t m_start = 0; // the file's bytes [m_start, m_end) are in memory
    std::uint64_t m_end = 0;
    bool m_ended = false; // a read came back short at m_end: the end of the file or a failure
    std::optional<FileError> m_failure; // the failure at m_end, where m_ended
};

} // namespace sonavik
