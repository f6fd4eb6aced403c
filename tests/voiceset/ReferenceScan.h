// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voiceset/Scanner.h"
#include "voiceset/VoiceTable.h"

#include <cstring>
#include <string>

namespace sonavik::test {

inline std::uint32_t littleEndianAt(const std::string& bytes, std::uint64_t at)
{
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
    return value;
}

// The wide rule the slow and obvious way: walk the chunks after "WAVE" while
// they begin within 64 KiB, until a "fmt " chunk or an id that is not ASCII.
inline bool wideStartAt(const std::string& bytes, std::uint64_t i)
{
    if (bytes.compare(i, 4, "RIFF") != 0 || bytes.compare(i + 8, 4, "WAVE") != 0)
        return false;
    if (bytes.compare(i + 12, 3, "fmt") == 0)
        return true;
    for (std::uint64_t chunk = 12; chunk < 65536;) {
        if (i + chunk + 4 > bytes.size())
            return false;
        if (bytes.compare(i + chunk, 4, "fmt ") == 0)
            return true;
        for (int b = 0; b < 4; ++b) {
            const auto byte = static_cast<unsigned char>(bytes[i + chunk + b]);
            if (byte < 0x20 || byte > 0x7E)
                return false;
        }
        if (i + chunk + 8 > bytes.size())
            return false;
        const std::uint64_t size = littleEndianAt(bytes, i + chunk + 4);
        chunk += 8 + size + size % 2;
    }
    return false;
}

// The scan done the slow and obvious way, over the whole file at once: every
// position from which 15 bytes remain, in order, one byte at a time.
inline ScanResult referenceScan(const std::string& bytes, bool wide = false, std::size_t limit = kVoiceCapacity)
{
    ScanResult result;
    std::uint64_t i = 0;
    while (i + 15 <= bytes.size()) {
        const char* at = bytes.data() + i;
        const bool starts =
            wide ? wideStartAt(bytes, i) : std::memcmp(at, "RIFF", 4) == 0 && std::memcmp(at + 8, "WAVEfmt", 7) == 0;
        const std::uint32_t length = littleEndianAt(bytes, i + 4) + 8;
        if (starts && length != 0) {
            result.hits.push_back({i, length});
            if (result.hits.size() == limit) {
                result.limitReached = true;
                break;
            }
            i += length;
            continue;
        }
        ++i;
    }
    result.found = result.hits.size();
    return result;
}

} // namespace sonavik::test
