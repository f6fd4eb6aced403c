#include "voiceset/RangeCopy.h"

#include <algorithm>
#include <vector>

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
    std::vector<std::byte> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyChunk)));
    for (std::uint64_t left = length; left > 0;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
        if (source.read(chunk.data(), count) != count || !sink(chunk.data(), count))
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
