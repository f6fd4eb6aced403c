// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/VoiceDetails.h"
#include "platform/file/FileHandle.h"
#include "voiceset/VoiceSetFile.h"
#include "voiceset/VoiceTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sonavik {

// Reads the details of the voice of `length` bytes at `start` of an open set.
using DetailsReader = std::function<VoiceDetails(FileHandle& set, std::uint64_t start, std::uint64_t length)>;

// The details of the voice of `length` bytes at `start` of an open set, read in place.
VoiceDetails readSetVoiceDetails(FileHandle& set, std::uint64_t start, std::uint64_t length);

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
