// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/SetDetails.h"

#include "playback/SetVoiceBytes.h"

#include <utility>

namespace sonavik {

// Reads the details of chosen voices from one set file, opened once for the whole list. The result
// has one pair for each number asked for, in the same order and with repeats kept; the numbers
// index `places`. If the file cannot be opened, each voice still gets its entry, carrying the text
// of that error. readSetVoiceDetails handles a single voice through a handle already open.
std::vector<std::pair<std::uint32_t, VoiceDetails>> readSetDetails(const std::string& setPath,
                                                                   const std::vector<VoicePlace>& places,
                                                                   const std::vector<std::uint32_t>& voices,
                                                                   const DetailsReader& reader)
{
    std::vector<std::pair<std::uint32_t, VoiceDetails>> details;
    details.reserve(voices.size());
    FileResult<FileHandle> set = FileHandle::openExistingForReading(setPath);
    for (const std::uint32_t voice : voices) {
        if (set) {
            details.emplace_back(voice, reader(*set, places[voice].start, places[voice].length));
            continue;
        }
        VoiceDetails unread;
        unread.error = set.error().describe();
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
