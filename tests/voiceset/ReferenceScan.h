// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/platform/file/SplitTransferFile.h"
#include "voiceset/Scanner.h"
#include "voiceset/VoiceTable.h"

#include <algorithm>
#include <cstring>
#include <optional>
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

// The reference scan of a file whose bytes from `readable` on cannot be read
// (SplitTransferFile's failure): the hits of the bytes before it, and where
// the scan ends, found by stepping its windows over those hits. A window at
// p tests the starts before p + kScanWindow - kScanOverlap and goes on at
// the end of a voice that reaches past them; the first window within the
// file that needs a byte from `readable` on ends the scan there, or at its
// own start where a voice skipped the failure.
inline ScanResult referenceScanReadable(const std::string& file, std::uint64_t readable, bool wide)
{
    ScanResult result = referenceScan(file.substr(0, std::min<std::uint64_t>(readable, file.size())), wide);
    if (readable >= file.size() || result.limitReached)
        return result;
    constexpr std::uint64_t kStep = kScanWindow - kScanOverlap;
    std::uint64_t window = 0;
    std::size_t hit = 0;
    while (window + kScanWindow <= readable) {
        std::uint64_t next = window + kStep;
        for (; hit < result.hits.size() && result.hits[hit].start < window + kStep; ++hit)
            next = std::max(next, result.hits[hit].start + result.hits[hit].length);
        window = next;
    }
    if (window < file.size()) {
        result.readFailure = FileError::fromSystem(SplitTransferFile::kReadError, {});
        result.readFailedAt = std::max(window, readable);
    }
    return result;
}

// Whether two scans ended alike: the same hits and counts, and the same kind
// of failure at the same byte (the path aside).
inline bool sameScan(const ScanResult& result, const ScanResult& expected)
{
    const auto failure = [](const ScanResult& scan) {
        return scan.readFailure ? std::optional(std::pair(scan.readFailure->kind(), scan.readFailure->systemCode()))
                                : std::nullopt;
    };
    return result.hits == expected.hits && result.found == expected.found && result.cancelled == expected.cancelled &&
        result.limitReached == expected.limitReached && failure(result) == failure(expected) &&
        result.readFailedAt == expected.readFailedAt;
}

} // namespace sonavik::test
