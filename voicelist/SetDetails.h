// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"
#include "platform/file/FileHandle.h"
#include "voiceset/VoiceSetFile.h"
#include "voiceset/VoiceTable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonavik {

// Reads the details of the voice of `length` bytes at `start` of an open set.
using DetailsReader = std::function<VoiceDetails(FileHandle& set, std::uint64_t start, std::uint64_t length)>;

// The details of the voice of `length` bytes at `start` of an open set, read in place.
VoiceDetails readSetVoiceDetails(FileHandle& set, std::uint64_t start, std::uint64_t length);

// Reads the details of the voices of a set as its scan found it, batch after
// batch, through one open of the set: opened at the first batch, closed once
// every voice has been read (each once), so that no lock stays on the set. A
// batch reads as readSetDetails; a failure to open, or a change of the set,
// holds for every batch after it. Used by one thread at a time.
class SetDetailsReader {
public:
    SetDetailsReader(VoiceSetFile set, std::vector<VoiceRange> places, DetailsReader reader);

    std::vector<std::pair<std::uint32_t, VoiceDetails>> read(const std::vector<std::uint32_t>& voices);

private:
    VoiceDetails readOne(std::uint32_t voice);

    VoiceSetFile m_set;
    std::vector<VoiceRange> m_places;
    DetailsReader m_reader;
    bool m_opened = false;
    FileHandle m_file;
    std::optional<std::uint64_t> m_setSize;
    std::optional<FileError> m_failure;
    std::size_t m_unread;
};

// The details of `voices` (0-based numbers into `places`) of the set as its scan
// found it, which is opened once for them all. A set that cannot be opened gives
// every voice no encoding and the reason as what keeps it from being played; so
// does one no longer the set scanned (Changed), for each voice from the first
// read after the change on. A voice that reaches past the set's end cannot be
// played, whatever its header says.
std::vector<std::pair<std::uint32_t, VoiceDetails>> readSetDetails(const VoiceSetFile& set,
                                                                   const std::vector<VoiceRange>& places,
                                                                   const std::vector<std::uint32_t>& voices,
                                                                   const DetailsReader& reader);

} // namespace sonavik
