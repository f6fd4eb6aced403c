// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceSaver.h"

#include "platform/file/PathParts.h"
#include "voiceset/PendingFile.h"
#include "voiceset/RangeCopy.h"

#include <algorithm>

namespace sonavik {

std::string voiceFileName(std::uint32_t index)
{
    const std::string number = std::to_string(std::uint64_t{index} + 1);
    return std::string(5 - std::min<std::size_t>(number.size(), 5), '0') + number + ".wav";
}

std::string voiceFilePath(const std::string& dir, std::uint32_t index)
{
    return joinPath(dir, voiceFileName(index));
}

FileResult<void> saveVoice(const std::string& setPath, std::uint64_t start, std::uint32_t length,
                           const std::string& path, const CopyProgress& progress)
{
    FileResult<FileHandle> set = openVoiceRange(setPath, start, length);
    if (!set)
        return set.error();
    return saveVoice(*set, length, path, progress);
}

FileResult<void> saveVoice(FileHandle& set, std::uint32_t length, const std::string& path, const CopyProgress& progress)
{
    FileResult<PendingFile> file = PendingFile::create(path);
    if (!file)
        return file.error();
    const ChunkSink toFile = withProgress(
        [&file](const std::byte* bytes, std::size_t count) { return file->write(bytes, count); }, progress);
    if (FileResult<void> copied = copyBytes(set, length, toFile); !copied)
        return copied;
    return file->commit();
}

FileResult<void> saveVoiceAt(FileHandle& set, std::uint64_t start, std::uint32_t length, const std::string& path)
{
    const FileResult<std::int64_t> back = set.position();
    if (!back)
        return back.error();
    FileResult<void> saved = moveToVoiceRange(set, start, length);
    if (saved)
        saved = saveVoice(set, length, path);
    const FileResult<std::int64_t> returned = set.seek(*back, SeekFrom::Begin);
    if (saved && !returned)
        return returned.error();
    return saved;
}

} // namespace sonavik
