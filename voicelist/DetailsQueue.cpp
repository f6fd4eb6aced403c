// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/DetailsQueue.h"

#include <utility>

namespace sonavik {

// Hands out the numbers below the count in batches, first from the latest wish, then from a cursor
// that only moves up. Both paths go through claim(), which keeps a number from being given twice.
DetailsQueue::DetailsQueue(std::uint32_t count) : m_taken(count, false), m_remaining(count)
{
}

void DetailsQueue::prefer(std::vector<std::uint32_t> voices)
{
    const std::scoped_lock lock(m_mutex);
    m_preferred = std::move(voices);
}

// With count 5, wish {3, 9, 3} and batches of 2: first 3 and 0, then 1 and 2, then 4.
std::vector<std::uint32_t> DetailsQueue::take(std::size_t most)
{
    const std::scoped_lock lock(m_mutex);
    std::vector<std::uint32_t> voices;
    std::size_t wished = 0;
    for (; wished < m_preferred.size() && voices.size() < most; ++wished) {
        if (claim(m_preferred[wished]))
            voices.push_back(m_preferred[wished]);
    }
    // Wishes looked at are dropped, skipped ones included; the rest wait for the next call.
    m_preferred.erase(m_preferred.begin(), m_preferred.begin() + static_cast<std::ptrdiff_t>(wished));
    for (; m_next < m_taken.size() && voices.size() < most; ++m_next) {
        if (claim(m_next))
            voices.push_back(m_next);
    }
    return voices;
}

std::uint32_t DetailsQueue::remaining() const
{
    const std::scoped_lock lock(m_mutex);
    return m_remaining;
}

// The caller must hold the mutex.
bool DetailsQueue::claim(std::uint32_t voice)
{
    if (voice >= m_taken.size() || m_taken[voice])
        return false;
    m_taken[voice] = true;
    --m_remaining;
    return true;
}

} // namespace sonavik
