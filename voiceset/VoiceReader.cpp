#include "voiceset/VoiceReader.h"

#include "platform/file/FileHandle.h"

#include <new>

namespace sonavik {

std::optional<std::vector<std::byte>> readVoice(const std::string& setPath, std::uint64_t start, std::uint32_t length)
{
    FileHandle file = FileHandle::openExistingForReading(setPath);
    if (!file.isOpen())
        return std::nullopt;
    // A voice that reaches past the end cannot be read whole; fail before a damaged
    // header's claim of up to 4 GiB is allocated and zeroed for nothing.
    const std::int64_t size = file.size();
    if (size < 0 || start > static_cast<std::uint64_t>(size) || length > static_cast<std::uint64_t>(size) - start)
        return std::nullopt;
    std::vector<std::byte> voice;
    try {
        voice.resize(length);
    } catch (const std::bad_alloc&) {
        // A voice too large for memory is a failed read, not a crash.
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
