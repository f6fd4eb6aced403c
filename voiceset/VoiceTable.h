// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voiceset/VoiceSetFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sonavik {

// Room for this many voices in a voice set; a scan records no more.
inline constexpr std::size_t kVoiceCapacity = 65536;

// A voice found in a file: where its signature starts and its RIFF size + 8.
struct VoiceRange {
    std::uint64_t start;
    std::uint64_t length;
    friend bool operator==(const VoiceRange&, const VoiceRange&) = default;
};

// Whether the voice's bytes all lie within a set of `setSize` bytes.
inline bool liesInside(std::uint64_t setSize, const VoiceRange& voice)
{
    return voice.start <= setSize && voice.length <= setSize - voice.start;
}

// The voices of one set as its scan found them, numbered from 0 here and
// from 1 where the user sees them.
struct VoiceTable {
    VoiceSetFile set;
    std::vector<VoiceRange> voices;

    std::uint32_t count() const { return static_cast<std::uint32_t>(voices.size()); }
    const VoiceRange& operator[](std::uint32_t index) const { return voices[index]; }
};

} // namespace sonavik
