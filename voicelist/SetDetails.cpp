// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/SetDetails.h"

#include "playback/SetVoiceBytes.h"

#include <optional>
#include <utility>

namespace sonavik {

namespace {

std::optional<std::uint64_t> sizeOf(FileHandle& set)
{
    const FileResult<std::int64_t> size = set.size();
    return size ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(*size)) : std::nullopt;
}

// The header may read well, but the voice cannot be loaded whole, so the play command would fail on it.
void markCut(VoiceDetails& details)
{
    details.playable = false;
    details.error = FileError(FileErrorKind::ShortFile, {}).reason();
}

} // namespace

std::vector<std::pair<std::uint32_t, VoiceDetails>> readSetDetails(const std::string& setPath,
                                                                   const std::vector<VoicePlace>& places,
                                                                   const std::vector<std::uint32_t>& voices,
                                                                   const DetailsReader& reader)
{
    std::vector<std::pair<std::uint32_t, VoiceDetails>> details;
    details.reserve(voices.size());
    FileResult<FileHandle> set = FileHandle::openExistingForReading(setPath);
    const std::optional<std::uint64_t> setSize = set ? sizeOf(*set) : std::nullopt;
    for (const std::uint32_t voice : voices) {
        if (set) {
            const VoicePlace& place = places[voice];
            details.emplace_back(voice, reader(*set, place.start, place.length));
            if (setSize && place.start + place.length > *setSize)
                markCut(details.back().second);
            continue;
        }
        VoiceDetails unread;
        unread.error = set.error().reason();
        details.emplace_back(voice, std::move(unread));
    }
    return details;
}

VoiceDetails readSetVoiceDetails(FileHandle& set, std::uint64_t start, std::uint32_t length)
{
    SetVoiceBytes bytes(set, start, length);
    return readVoiceDetails(bytes);
}

} // namespace sonavik
