// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voicelist/VoicePeaksReader.h"
#include "voiceset/VoiceSetFile.h"
#include "voiceset/VoiceTable.h"

#include <cstddef>
#include <list>

namespace sonavik {

// The peaks read of voices, by set file and place, for as long as the program
// runs: the latest `capacity` voices kept, so that memory stays bounded
// however many voices are looked at. A set changed since its scan is
// another set here.
class VoicePeaksCache {
public:
    explicit VoicePeaksCache(std::size_t capacity = 512) : m_capacity(capacity) {}

    // The peaks kept of `voice`, or null.
    const VoicePeaks* find(const VoiceSetFile& set, const VoiceRange& voice) const;
    // Keeps `peaks` of `voice`, in place of any before, forgetting the voice kept longest when full.
    void keep(const VoiceSetFile& set, const VoiceRange& voice, VoicePeaks peaks);

private:
    struct Entry {
        VoiceSetFile set;
        VoiceRange voice;
        VoicePeaks peaks;
    };
    std::list<Entry>::const_iterator place(const VoiceSetFile& set, const VoiceRange& voice) const;

    std::size_t m_capacity;
    // The latest first.
    std::list<Entry> m_entries;
};

} // namespace sonavik
