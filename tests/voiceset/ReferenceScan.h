// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voiceset/Scanner.h"
#include "voiceset/VoiceTable.h"

#include <cstring>
#include <string>

namespace sonavik::test {

// The scan done the slow and obvious way, over the whole file at once: every
// position from which 15 bytes remain, in order, one byte at a time.
inline ScanResult referenceScan(const std::string& bytes)
{
    ScanResult result;
    std::uint64_t i = 0;
    while (i + 15 <= bytes.size()) {
        const char* at = bytes.data() + i;
        if (std::memcmp(at, "RIFF", 4) == 0 && std::memcmp(at + 8, "WAVEfmt", 7) == 0) {
            std::uint32_t length = 8;
            for (int b = 0; b < 4; ++b)
                length += static_cast<std::uint32_t>(static_cast<unsigned char>(at[4 + b])) << (8 * b);
            if (length != 0) {
                result.hits.push_back({i, length});
                if (result.hits.size() == kVoiceCapacity) {
                    result.limitReached = true;
                    break;
                }
                i += length;
                continue;
            }
        }
        ++i;
    }
    return result;
}

} // namespace sonavik::test
