// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/SetDetails.h"

#include "playback/SetVoiceBytes.h"
#include "voiceset/RangeCopy.h"

#include <algorithm>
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

SetDetailsReader::SetDetailsReader(VoiceSetFile set, std::vector<VoiceRange> places, DetailsReader reader)
    : m_set(std::move(set)), m_places(std::move(places)), m_reader(std::move(reader)), m_unread(m_places.size())
{
}

std::vector<std::pair<std::uint32_t, VoiceDetails>> SetDetailsReader::read(const std::vector<std::uint32_t>& voices)
{
    if (!m_opened) {
        m_opened = true;
        FileResult<FileHandle> file = FileHandle::openExistingForReading(m_set.path);
        const FileResult<std::uint64_t> size = file ? file->size() : FileResult<std::uint64_t>(file.error());
        if (file)
            m_file = std::move(*file);
        else
            m_failure = file.error();
        if (size)
            m_setSize = *size;
    }
    std::vector<std::pair<std::uint32_t, VoiceDetails>> details;
    details.reserve(voices.size());
    for (const std::uint32_t voice : voices)
        details.emplace_back(voice, readOne(voice));
    m_unread -= std::min(m_unread, voices.size());
    if (m_unread == 0)
        (void)m_file.close();
    return details;
}

VoiceDetails SetDetailsReader::readOne(std::uint32_t voice)
{
    if (m_failure)
        return unreadDetails(*m_failure);
    const VoiceRange& place = m_places[voice];
    VoiceDetails read = m_reader(m_file, place.start, place.length);
    // Checked after the read: a change while it ran spoils it too.
    if (FileResult<void> same = checkStillScanned(m_file, m_set, place.start, read); !same) {
        m_failure = same.error();
        return unreadDetails(*m_failure);
    }
    if (m_setSize && !liesInside(*m_setSize, place))
        markCut(read);
    return read;
}

std::vector<std::pair<std::uint32_t, VoiceDetails>> readSetDetails(const VoiceSetFile& set,
                                                                   const std::vector<VoiceRange>& places,
                                                                   const std::vector<std::uint32_t>& voices,
                                                                   const DetailsReader& reader)
{
    return SetDetailsReader(set, places, reader).read(voices);
}

VoiceDetails readSetVoiceDetails(FileHandle& set, std::uint64_t start, std::uint64_t length)
{
    SetVoiceBytes bytes(set, start, length);
    return readVoiceDetails(bytes);
}

} // namespace sonavik
