// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/SetDetails.h"

#include "playback/SetVoiceBytes.h"
#include "voiceset/RangeCopy.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace sonavik {

namespace {

// The header may read well, but the voice cannot be loaded whole, so the play command would fail on it.
void markCut(VoiceDetails& details)
{
    details.playable = false;
    const FileError cut(FileErrorKind::ShortFile, {});
    details.error = cut.reason();
    // As the load would refuse it, so that each front end tells it in its own words.
    details.refusal = PlayRefusal(RefusalReason::CannotRead, cut);
}

VoiceDetails unreadDetails(const FileError& error)
{
    VoiceDetails unread;
    unread.error = error.reason();
    unread.fileError = error;
    return unread;
}

// The scan found the voice by its signature, so one gone now was overwritten,
// though within one tick of the file system's clock the set's identity stays.
bool signatureGone(FileHandle& set, std::uint64_t start)
{
    std::array<char, 12> riff{};
    const FileResult<std::size_t> read = set.readAt(riff.data(), riff.size(), static_cast<std::int64_t>(start));
    return read && *read == riff.size() &&
        (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(&riff[8], "WAVE", 4) != 0);
}

// Whether the details just read came from the set as its scan found it.
FileResult<void> checkStillScanned(FileHandle& file, const VoiceSetFile& set, std::uint64_t start,
                                   const VoiceDetails& details)
{
    if (FileResult<void> same = checkUnchanged(file, set); !same)
        return same;
    if (details.refusal && details.refusal->reason == RefusalReason::NotRiffWave && signatureGone(file, start))
        return FileError(FileErrorKind::Changed, set.path);
    return {};
}

} // namespace

std::vector<std::pair<std::uint32_t, VoiceDetails>> readSetDetails(const VoiceSetFile& set,
                                                                   const std::vector<VoiceRange>& places,
                                                                   const std::vector<std::uint32_t>& voices,
                                                                   const DetailsReader& reader)
{
    std::vector<std::pair<std::uint32_t, VoiceDetails>> details;
    details.reserve(voices.size());
    FileResult<FileHandle> file = FileHandle::openExistingForReading(set.path);
    const FileResult<std::uint64_t> setSize = file ? file->size() : FileResult<std::uint64_t>(file.error());
    std::optional<FileError> failure = file ? std::nullopt : std::optional<FileError>(file.error());
    for (const std::uint32_t voice : voices) {
        if (failure) {
            details.emplace_back(voice, unreadDetails(*failure));
            continue;
        }
        const VoiceRange& place = places[voice];
        VoiceDetails read = reader(*file, place.start, place.length);
        // Checked after the read: a change while it ran spoils it too.
        if (FileResult<void> same = checkStillScanned(*file, set, place.start, read); !same) {
            failure = same.error();
            details.emplace_back(voice, unreadDetails(*failure));
            continue;
        }
        if (setSize && !liesInside(*setSize, place))
            markCut(read);
        details.emplace_back(voice, std::move(read));
    }
    return details;
}

VoiceDetails readSetVoiceDetails(FileHandle& set, std::uint64_t start, std::uint64_t length)
{
    SetVoiceBytes bytes(set, start, length);
    return readVoiceDetails(bytes);
}

} // namespace sonavik
