// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/VoicePeaksCache.h"

#include <algorithm>
#include <utility>

namespace sonavik {

// Keeps peaks in a list with the latest kept at the front, where place does the lookup that both
// find and keep build on; finding a voice does not move it forward.
std::list<VoicePeaksCache::Entry>::const_iterator VoicePeaksCache::place(const VoiceSetFile& set,
                                                                         const VoiceRange& voice) const
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.voice.start == voice.start && entry.voice.length == voice.length &&
            entry.set.identity == set.identity && entry.set.path == set.path;
    });
}

const VoicePeaks* VoicePeaksCache::find(const VoiceSetFile& set, const VoiceRange& voice) const
{
    const auto found = place(set, voice);
    // Points into the list's own entry, so it holds only until keep replaces or drops that entry.
    return found == m_entries.end() ? nullptr : &found->peaks;
}

void VoicePeaksCache::keep(const VoiceSetFile& set, const VoiceRange& voice, VoicePeaks peaks)
{
    if (const auto found = place(set, voice); found != m_entries.end())
        m_entries.erase(found);
    m_entries.push_front({set, voice, std::move(peaks)});
    // Each call adds at most one entry, so one removal restores the limit.
    if (m_entries.size() > m_capacity)
        m_entries.pop_back();
}

} // namespace sonavik
