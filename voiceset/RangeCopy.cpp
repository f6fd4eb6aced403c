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

// Reads the voice's RIFF header again: a set rewritten within one tick of the
// file system's clock keeps its identity.
FileResult<void> checkSignatureAt(FileHandle& file, std::uint64_t start, std::uint64_t length)
{
    std::byte signature[kRiffHeaderLength];
    const FileResult<std::size_t> read = file.readAt(signature, sizeof signature, static_cast<std::int64_t>(start));
    if (!read)
        return read.error();
    if (*read != sizeof signature || riffFormOf(signature) == RiffForm::None || !agreesWithHeader(signature, length))
        return FileError(FileErrorKind::Changed, file.path());
    return {};
}

// The rest of a copy through memory, where the kernel copies nothing.
FileResult<void> copyThroughMemory(FileHandle& source, std::uint64_t start, std::uint64_t length, FileHandle& target,
                                   std::span<std::byte> buffer, const CopyProgress& progress)
{
    const std::size_t chunkSize = std::min(buffer.size(), kCopyChunk);
    for (std::uint64_t done = 0; done < length;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, chunkSize));
        const auto at = static_cast<std::int64_t>(start + done);
        const FileResult<std::size_t> read = source.readAt(buffer.data(), count, at);
        if (!read)
            return read.error();
        if (*read != count) {
            const FileResult<std::size_t> again = source.readAt(buffer.data(), count - *read, at + *read);
            return again ? FileError(FileErrorKind::ShortFile, source.path()) : again.error();
        }
        if (FileResult<void> written = target.write(buffer.data(), count); !written)
            return written;
        done += count;
        if (progress && !progress(done))
            return FileError(FileErrorKind::Cancelled, {});
    }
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
    if (FileResult<void> voice = checkVoiceAt(file, set, start, length); !voice)
        return voice;
    if (FileResult<std::int64_t> moved = file.seek(static_cast<std::int64_t>(start), SeekFrom::Begin); !moved)
        return moved.error();
    return {};
}

FileResult<void> checkVoiceAt(FileHandle& file, const VoiceSetFile& set, std::uint64_t start, std::uint64_t length)
{
    if (!liesInside(set.identity.size, {start, length}))
        return FileError(FileErrorKind::ShortFile, set.path);
    return checkSignatureAt(file, start, length);
}

FileResult<void> copyRange(FileHandle& source, std::uint64_t start, std::uint64_t length, FileHandle& target,
                           std::span<std::byte> buffer, const CopyProgress& progress)
{
    // The rest goes through memory once the kernel refuses it or stops short,
    // which a read then tells the reason of.
    const auto throughMemory = [&](std::uint64_t from) {
        return copyThroughMemory(source, start + from, length - from, target, buffer,
                                 [&](std::uint64_t more) { return !progress || progress(from + more); });
    };
    for (std::uint64_t done = 0; done < length;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kCopyChunk));
        const FileResult<std::size_t> copied = source.copyTo(target, count, static_cast<std::int64_t>(start + done));
        if (!copied && kernelCopyRefused(copied.error()))
            return throughMemory(done);
        if (!copied)
            return copied.error();
        done += *copied;
        if (*copied != count)
            return throughMemory(done);
        if (progress && !progress(done))
            return FileError(FileErrorKind::Cancelled, {});
    }
    return {};
}

FileResult<void> checkUnchanged(FileHandle& file, const VoiceSetFile& set)
{
    const FileResult<FileIdentity> now = file.identity();
    if (!now)
        return now.error();
    // An open handle stays on its file when another is renamed over the path, so the path is
    // checked too.
    const FileResult<bool> named = pathNames(set.path, set.identity);
    if (!named)
        return named.error();
    if (*now != set.identity || !*named)
        return FileError(FileErrorKind::Changed, set.path);
    return {};
}

FileResult<void> copyBytes(FileHandle& source, std::uint64_t length, const ChunkSink& sink)
{
    // A length of 2.5 MiB goes in chunks of 1, 1 and 0.5 MiB; a length of 0 succeeds without
    // calling the sink.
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
    // The running total belongs to the returned sink, so each copy needs a newly wrapped one to
    // count from 0.
    return [sink = std::move(sink), progress, copied = std::uint64_t{0}](const std::byte* bytes,
                                                                         std::size_t count) mutable {
        if (FileResult<void> taken = sink(bytes, count); !taken)
            return taken;
        copied += count;
        // The sink already has this chunk, and a refusal after the last one still fails the copy.
        if (!progress(copied))
            return FileResult<void>(FileError(FileErrorKind::Cancelled, {}));
        return FileResult<void>();
    };
}

ChunkSink writerTo(FileHandle& target)
{
    // Holds only a reference, so `target` must outlive the sink.
    return [&target](const std::byte* bytes, std::size_t count) { return target.write(bytes, count); };
}

} // namespace sonavik
