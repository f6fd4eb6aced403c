// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sonavik {

// Which voices of a set of `count` to read the details of next: the voices
// asked for with prefer() first, in the order given, then every other voice in
// order of its number. Each voice is handed out once. Any thread may call it.
class DetailsQueue {
public:
    explicit DetailsQueue(std::uint32_t count);

    // Voices to read before any other, for example the rows on screen; replaces
    // the earlier wish. Numbers not below the count are ignored.
    void prefer(std::vector<std::uint32_t> voices);
    // Up to `most` voices not handed out before; empty once every voice has been.
    std::vector<std::uint32_t> take(std::size_t most);
    // How many voices are still to be handed out.
    std::uint32_t remaining() const;

private:
    bool claim(std::uint32_t voice);

    mutable std::mutex m_mutex;
    std::vector<bool> m_taken;
    std::vector<std::uint32_t> m_preferred;
    std::uint32_t m_next = 0;
    std::uint32_t m_remaining;
};

} // namespace sonavik
