// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/platform/file/SplitTransferFile.h"
#include "voiceset/Scanner.h"
#include "voiceset/VoiceTable.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sonavik::test {

inline std::uint32_t littleEndianAt(const std::string& bytes, std::uint64_t at)
{
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
    return value;
}

inline std::uint32_t bigEndianAt(const std::string& bytes, std::uint64_t at)
{
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b)
        value = value << 8 | static_cast<unsigned char>(bytes[at + b]);
    return value;
}

inline std::uint64_t littleEndian64At(const std::string& bytes, std::uint64_t at)
{
    return littleEndianAt(bytes, at) | std::uint64_t{littleEndianAt(bytes, at + 4)} << 32;
}

// The forms of RIFF header the wide rule knows, and whether their sizes are big-endian.
inline bool wideHeaderAt(const std::string& bytes, std::uint64_t i, bool& bigEndian, bool& rf64)
{
    const std::string id = bytes.substr(i, 4);
    const std::string form = bytes.substr(i + 8, 4);
    bigEndian = id == "RIFX";
    rf64 = id == "RF64" || id == "BW64";
    return (id == "RIFF" && (form == "WAVE" || form == "XWMA")) || ((bigEndian || rf64) && form == "WAVE");
}

inline bool printableAt(const std::string& bytes, std::uint64_t at)
{
    for (int b = 0; b < 4; ++b) {
        const auto byte = static_cast<unsigned char>(bytes[at + b]);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

inline std::uint32_t sizeAt(const std::string& bytes, std::uint64_t at, bool bigEndian)
{
    return bigEndian ? bigEndianAt(bytes, at) : littleEndianAt(bytes, at);
}

// The wide rule the slow and obvious way: walk the chunks after the RIFF
// header while they begin within 64 KiB, until a "fmt " chunk or an id that
// is not ASCII.
inline bool wideStartAt(const std::string& bytes, std::uint64_t i)
{
    bool bigEndian = false;
    bool rf64 = false;
    if (!wideHeaderAt(bytes, i, bigEndian, rf64))
        return false;
    if (bytes.compare(i + 12, 3, "fmt") == 0)
        return true;
    for (std::uint64_t chunk = 12; chunk < 65536;) {
        if (i + chunk + 4 > bytes.size())
            return false;
        if (bytes.compare(i + chunk, 4, "fmt ") == 0)
            return true;
        if (!printableAt(bytes, i + chunk) || i + chunk + 8 > bytes.size())
            return false;
        const std::uint64_t size = sizeAt(bytes, i + chunk + 4, bigEndian);
        chunk += 8 + size + size % 2;
    }
    return false;
}

inline bool unset(std::uint64_t size, bool wide64 = false)
{
    return size == 0 || size == (wide64 ? ~std::uint64_t{0} : 0xFFFFFFFF);
}

// The length of a voice of the wide rule at `i`; `open` where it runs on to
// the next voice or the end.
inline std::uint64_t wideLengthAt(const std::string& bytes, std::uint64_t i, bool& open)
{
    bool bigEndian = false;
    bool rf64 = false;
    wideHeaderAt(bytes, i, bigEndian, rf64);
    open = false;
    const std::uint32_t size = sizeAt(bytes, i + 4, bigEndian);
    if (!rf64 && !unset(size))
        return std::uint64_t{size} + 8;
    const bool ds64 =
        rf64 && i + 36 <= bytes.size() && bytes.compare(i + 12, 4, "ds64") == 0 && littleEndianAt(bytes, i + 16) >= 16;
    if (ds64 && !unset(littleEndian64At(bytes, i + 20), true) &&
        littleEndian64At(bytes, i + 20) <= ~std::uint64_t{0} - 8)
        return littleEndian64At(bytes, i + 20) + 8;
    std::uint64_t chunk = 12;
    for (; chunk < 65536 && i + chunk + 8 <= bytes.size() && printableAt(bytes, i + chunk);) {
        const std::uint32_t chunkSize = sizeAt(bytes, i + chunk + 4, bigEndian);
        if (bytes.compare(i + chunk, 4, "data") == 0) {
            const std::uint64_t dataSize =
                ds64 && chunkSize == 0xFFFFFFFF ? littleEndian64At(bytes, i + 28) : chunkSize;
            open = unset(dataSize, ds64) || (!ds64 && unset(chunkSize));
            return open ? chunk + 8 : chunk + 8 + dataSize;
        }
        chunk += std::uint64_t{8} + chunkSize + chunkSize % 2;
    }
    open = true;
    return chunk;
}

// The scan done the slow and obvious way, over the whole file at once: every
// position from which 15 bytes remain, in order, one byte at a time. An open
// voice ends where the next voice starts or at the end. `resumes`, given, gets
// for each hit where the scan went on after it: its end, or for an open voice
// where its chunk walk stopped; `lastOpen` whether the last hit was open.
inline ScanResult referenceScan(const std::string& bytes, bool wide = false, std::size_t limit = kVoiceCapacity,
                                std::vector<std::uint64_t>* resumes = nullptr, bool* lastOpen = nullptr)
{
    ScanResult result;
    // The open voice held back, if any: where it starts and where the scan went on after it.
    bool open = false;
    std::uint64_t openStart = 0;
    std::uint64_t openResume = 0;
    const auto add = [&](VoiceRange hit, std::uint64_t resume) {
        result.hits.push_back(hit);
        if (resumes)
            resumes->push_back(resume);
        result.limitReached = result.hits.size() == limit;
    };
    const auto endOpen = [&](std::uint64_t end) {
        if (open)
            add({openStart, end - openStart}, openResume);
        open = false;
    };
    std::uint64_t i = 0;
    while (i + 15 <= bytes.size()) {
        const char* at = bytes.data() + i;
        const bool starts =
            wide ? wideStartAt(bytes, i) : std::memcmp(at, "RIFF", 4) == 0 && std::memcmp(at + 8, "WAVEfmt", 7) == 0;
        bool opens = false;
        const std::uint64_t length = !starts ? 0
            : wide                           ? wideLengthAt(bytes, i, opens)
                                             : std::uint32_t(littleEndianAt(bytes, i + 4) + 8);
        if (length != 0) {
            endOpen(i);
            if (result.limitReached)
                break;
            if (opens) {
                open = true;
                openStart = i;
                openResume = i + length;
            } else
                add({i, length}, i + length);
            if (result.limitReached)
                break;
            i += length;
            continue;
        }
        ++i;
    }
    if (lastOpen)
        *lastOpen = open;
    if (!result.limitReached)
        endOpen(bytes.size());
    result.found = result.hits.size();
    return result;
}

// The reference scan of a file whose bytes from `readable` on cannot be read
// (SplitTransferFile's failure): the hits of the bytes before it, and where
// the scan ends, found by stepping its windows over those hits. A window at
// p tests the starts before p + kScanWindow - kScanOverlap and goes on where
// the scan went on after a voice that reaches past them (its end, or where an
// open voice's chunk walk stopped); the first window within the
// file that needs a byte from `readable` on ends the scan there, or at its
// own start where a voice skipped the failure.
inline ScanResult referenceScanReadable(const std::string& file, std::uint64_t readable, bool wide)
{
    std::vector<std::uint64_t> resumes;
    bool lastOpen = false;
    ScanResult result = referenceScan(file.substr(0, std::min<std::uint64_t>(readable, file.size())), wide,
                                      kVoiceCapacity, &resumes, &lastOpen);
    if (readable >= file.size() || result.limitReached)
        return result;
    constexpr std::uint64_t kStep = kScanWindow - kScanOverlap;
    std::uint64_t window = 0;
    std::size_t hit = 0;
    while (window + kScanWindow <= readable) {
        std::uint64_t next = window + kStep;
        for (; hit < result.hits.size() && result.hits[hit].start < window + kStep; ++hit)
            next = std::max(next, resumes[hit]);
        window = next;
    }
    // An open voice ends where the scan ends: at the file's end when its walk
    // stepped past every byte that could not be read, else at the failure.
    if (window >= file.size()) {
        if (lastOpen)
            result.hits.back().length = file.size() - result.hits.back().start;
        return result;
    }
    result.readFailure = FileError::fromSystem(SplitTransferFile::kReadError, {});
    result.readFailedAt = std::max(window, readable);
    if (lastOpen)
        result.hits.back().length = result.readFailedAt - result.hits.back().start;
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
