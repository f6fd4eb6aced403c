// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonavik {

// What the voice list shows of a voice beyond its place: read from its header in the set.
struct VoiceFacts {
    std::string encoding;
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bits = 0;
    std::optional<std::uint64_t> durationMs;
    // Empty for a voice that can be played; else why it cannot.
    std::string unplayable;
    friend bool operator==(const VoiceFacts&, const VoiceFacts&) = default;
};

} // namespace sonavik
