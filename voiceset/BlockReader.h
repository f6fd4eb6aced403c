// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "voiceset/PageMemory.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace sonavik {

// Hands out runs of a file's bytes, front to back, from memory that it fills
// by positioned reads at page-aligned offsets. While the runs follow on, each
// read asks for a whole block; after a skip forward it reads only the pages
// the run needs, so that what lies skipped is never read.
class BlockReader {
public:
    // `longestRun` bounds the count of bytesAt.
    BlockReader(FileHandle& file, std::size_t blockSize, std::size_t longestRun);

    // The file's bytes from `offset` on: `count` of them, or fewer where the
    // file ends or a read fails. Valid until the next call; `offset` never
    // goes back from one call to the next.
    std::span<const std::byte> bytesAt(std::uint64_t offset, std::size_t count);

private:
    void startAt(std::uint64_t offset);
    void makeRoom(std::uint64_t offset, std::size_t size);
    void readMore(std::size_t size);
    std::byte* at(std::uint64_t offset) const { return m_held + (offset - m_start); }

    FileHandle& m_file;
    const std::size_t m_blockSize;
    const std::size_t m_frontRoom; // room before the block for the part of a run that the last read left
    const std::size_t m_capacity;
    PageMemory m_memory;
    std::byte* m_held = nullptr; // where the byte at m_start is
    std::uint64_t m_start = 0; // the file's bytes [m_start, m_end) are in memory
    std::uint64_t m_end = 0;
    bool m_ended = false; // a read came back short at m_end: the end of the file or a failure
};

} // namespace sonavik
