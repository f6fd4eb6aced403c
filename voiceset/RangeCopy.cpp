// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/RangeCopy.h"

#include <algorithm>
#include <memory>

namespace sonavik {

FileHandle openVoiceRange(const std::string& setPath, std::uint64_t start, std::uint32_t length)
{
    FileHandle file = FileHandle::openExistingForReading(setPath);
    if (!file.isOpen())
        return file;
    const std::int64_t size = file.size();
    const auto offset = static_cast<std::int64_t>(start);
    const bool inside = size >= 0 && offset >= 0 && offset <= size && length <= size - offset;
    if (!inside || file.seek(offset, SeekFrom::Begin) != offset)
        file.close();
    return file;
}

bool copyBytes(FileHandle& source, std::uint64_t length, const ChunkSink& sink)
{
    const auto chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyChunk));
    // Not zeroed: every byte handed on has been read first.
    const std::unique_ptr<std::byte[]> chunk = std::make_unique_for_overwrite<std::byte[]>(chunkSize);
    for (std::uint64_t left = length; left > 0;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunkSize));
        if (source.read(chunk.get(), count) != count || !sink(chunk.get(), count))
            return false;
        left -= count;
    }
    return true;
}

ChunkSink writerTo(FileHandle& target)
{
    return [&target](const std::byte* bytes, std::size_t count) { return target.write(bytes, count) == count; };
}

} // namespace sonavik
