// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/BlockReader.h"

#include <algorithm>
#include <cstring>

namespace sonavik {

ReadOutcome readRun(FileHandle& file, std::byte* into, std::size_t count, std::uint64_t offset, std::uint64_t fileSize)
{
    const FileResult<std::size_t> got = file.readAt(into, count, static_cast<std::int64_t>(offset));
    if (!got)
        return {0, got.error()};
    if (*got == count || offset + *got >= fileSize)
        return {*got, std::nullopt};
    const FileResult<std::size_t> again =
        file.readAt(into + *got, count - *got, static_cast<std::int64_t>(offset + *got));
    return {*got, again ? FileError(FileErrorKind::ShortFile, file.path()) : again.error()};
}

BlockReader::BlockReader(FileHandle& file, std::uint64_t fileSize, std::size_t blockSize, std::size_t longestRun)
    : m_file(file), m_fileSize(fileSize), m_blockSize(std::max<std::size_t>(blockSize, 1)),
      m_frontRoom(pageAbove(longestRun)),
      // A run after a skip starts up to a page into its first read.
      m_capacity(m_frontRoom + std::max<std::size_t>(m_blockSize, pageAbove(longestRun + kReadAlignment))),
      m_memory(allocatePages(m_capacity))
{
    m_held = m_memory.get() + m_frontRoom;
}

std::span<const std::byte> BlockReader::bytesAt(std::uint64_t offset, std::size_t count)
{
    const std::uint64_t end = offset + count;
    bool afterSkip = offset >= m_end;
    if (afterSkip)
        startAt(offset);
    while (m_end < end && !m_ended) {
        const std::size_t size = afterSkip ? static_cast<std::size_t>(pageAbove(end) - m_end) : m_blockSize;
        makeRoom(offset, size);
        readMore(size);
        afterSkip = false;
    }
    // A skip can land beyond the last byte that could be read.
    const std::uint64_t heldEnd = std::max(offset, std::min(end, m_end));
    return {at(offset), static_cast<std::size_t>(heldEnd - offset)};
}

// After a skip the reads begin afresh at the page of `offset`; a read that
// failed before it stands in the way no more.
void BlockReader::startAt(std::uint64_t offset)
{
    m_start = m_end = pageBelow(offset);
    m_held = m_memory.get() + m_frontRoom;
    m_ended = false;
    m_failure.reset();
}

// Where fewer than `size` bytes of room are left after what is held, moves
// what is held from `offset` on to just before the block's room.
void BlockReader::makeRoom(std::uint64_t offset, std::size_t size)
{
    if (at(m_end) + size <= m_memory.get() + m_capacity)
        return;
    const auto kept = static_cast<std::size_t>(m_end - offset);
    std::byte* blockRoom = m_memory.get() + m_frontRoom;
    std::memmove(blockRoom - kept, at(offset), kept);
    m_held = blockRoom - kept;
    m_start = offset;
}

void BlockReader::readMore(std::size_t size)
{
    ReadOutcome read = readRun(m_file, at(m_end), size, m_end, m_fileSize);
    m_end += read.count;
    m_ended = read.count < size;
    m_failure = std::move(read.failure);
}

} // namespace sonavik
