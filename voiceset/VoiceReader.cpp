#include "voiceset/VoiceReader.h"

#include "platform/file/FileHandle.h"

#include <new>

namespace sonavik {

std::optional<std::vector<std::byte>> readVoice(const std::string& setPath, std::uint64_t start, std::uint32_t length)
{
    FileHandle file = FileHandle::openExistingForReading(setPath);
    if (!file.isOpen())
        return std::nullopt;
    std::vector<std::byte> voice;
    try {
        voice.resize(length);
    } catch (const std::bad_alloc&) {
        // A damaged header may claim up to 4 GiB; that is a failed read, not a crash.
        return std::nullopt;
    }
    const auto offset = static_cast<std::int64_t>(start);
    if (offset < 0 || file.seek(offset, SeekFrom::Begin) != offset)
        return std::nullopt;
    if (file.read(voice.data(), voice.size()) != voice.size())
        return std::nullopt;
    return voice;
}

} // namespace sonavik
