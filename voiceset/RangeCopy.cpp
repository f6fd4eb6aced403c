// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/RangeCopy.h"

#include "voiceset/Signature.h"
#include "voiceset/VoiceTable.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace sonavik {

namespace {

// Why a read came short: the failure that stopped it, which the next read
// tells, or the file's end.
FileError shortReadError(FileHandle& source, std::byte* rest, std::size_t count)
{
    const FileResult<std::size_t> again = source.read(rest, count);
    return again ? FileError(FileErrorKind::ShortFile, source.path()) : again.error();
}

// "RIFF", the size, "WAVE" (or the wide rule's other forms of it): what every
// scan rule's signature begins with.
constexpr std::size_t kRiffHeaderLength = 12;

// Whether the header's own size gives the voice's length, where it gives one;
// the scan took the length of others from their chunks.
bool agreesWithHeader(const std::byte* header, std::uint64_t length)
{
    const std::optional<std::uint64_t> stated = statedLength(header);
    return !stated || *stated == length;
}

// Reads the voice's RIFF header again and leaves the file at `start`: a set
// rewritten within one tick of the file system's clock keeps its identity.
FileResult<void> checkSignature(FileHandle& file, std::uint64_t start, std::uint64_t length)
{
    const auto offset = static_cast<std::int64_t>(start);
    std::byte signature[kRiffHeaderLength];
    FileResult<std::int64_t> moved = file.seek(offset, SeekFrom::Begin);
    if (!moved)
        return moved.error();
    const FileResult<std::size_t> read = file.read(signature, sizeof signature);
    if (!read)
        return read.error();
    if (*read != sizeof signature || riffFormOf(signature) == RiffForm::None || !agreesWithHeader(signature, length))
        return FileError(FileErrorKind::Changed, file.path());
    moved = file.seek(offset, SeekFrom::Begin);
    if (!moved)
        return moved.error();
    return {};
}

} // namespace

FileResult<FileHandle> openVoiceRange(const VoiceSetFile& set, std::uint64_t start, std::uint64_t length)
{
    FileResult<FileHandle> file = FileHandle::openExistingForReading(set.path);
    if (!file)
        return file;
    if (FileResult<void> moved = moveToVoiceRange(*file, set, start, length); !moved)
        return moved.error();
    return file;
}

FileResult<void> moveToVoiceRange(FileHandle& file, const VoiceSetFile& set, std::uint64_t start, std::uint64_t length)
{
    if (FileResult<void> same = checkUnchanged(file, set); !same)
        return same;
    if (!liesInside(set.identity.size, {start, length}))
        return FileError(FileErrorKind::ShortFile, set.path);
    return checkSignature(file, start, length);
}

FileResult<void> checkUnchanged(FileHandle& file, const VoiceSetFile& set)
{
    const FileResult<FileIdentity> now = file.identity();
    if (!now)
        return now.error();
    const FileResult<bool> named = pathNames(set.path, set.identity);
    if (!named)
        return named.error();
    if (*now != set.identity || !*named)
        return FileError(FileErrorKind::Changed, set.path);
    return {};
}

FileResult<void> copyBytes(FileHandle& source, std::uint64_t length, const ChunkSink& sink)
{
    const auto chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyChunk));
    // Not zeroed: every byte handed on has been read first.
    const std::unique_ptr<std::byte[]> chunk = std::make_unique_for_overwrite<std::byte[]>(chunkSize);
    for (std::uint64_t left = length; left > 0;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunkSize));
        const FileResult<std::size_t> read = source.read(chunk.get(), count);
        if (!read)
            return read.error();
        if (*read != count)
            return shortReadError(source, chunk.get() + *read, count - *read);
        if (FileResult<void> taken = sink(chunk.get(), count); !taken)
            return taken;
        left -= count;
    }
    return {};
}

ChunkSink withProgress(ChunkSink sink, const CopyProgress& progress)
{
    if (!progress)
        return sink;
    return [sink = std::move(sink), progress, copied = std::uint64_t{0}](const std::byte* bytes,
                                                                         std::size_t count) mutable {
        if (FileResult<void> taken = sink(bytes, count); !taken)
            return taken;
        copied += count;
        if (!progress(copied))
            return FileResult<void>(FileError(FileErrorKind::Cancelled, {}));
        return FileResult<void>();
    };
}

ChunkSink writerTo(FileHandle& target)
{
    return [&target](const std::byte* bytes, std::size_t count) { return target.write(bytes, count); };
}

} // namespace sonavik
