// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceSaver.h"

#include "platform/file/PathParts.h"
#include "voiceset/PendingFile.h"

namespace sonavik {

std::string voiceFileName(std::uint32_t index)
{
    const std::string digits = "0000" + std::to_string(std::uint64_t{index} + 1);
    return digits.substr(digits.size() - 5) + ".wav";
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

} // namespace sonavik
