// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/VoiceSaver.h"

#include "platform/file/PathParts.h"
#include "voiceset/PendingFile.h"
#include "voiceset/RangeCopy.h"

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

bool saveVoice(const std::string& setPath, std::uint64_t start, std::uint32_t length, const std::string& path)
{
    FileHandle set = openVoiceRange(setPath, start, length);
    return set.isOpen() && saveVoice(set, length, path);
}

bool saveVoice(FileHandle& set, std::uint32_t length, const std::string& path)
{
    PendingFile file(path);
    if (!file.isOpen())
        return false;
    const ChunkSink toFile = [&file](const std::byte* bytes, std::size_t count) { return file.write(bytes, count); };
    return copyBytes(set, length, toFile) && file.commit();
}

} // namespace sonavik
