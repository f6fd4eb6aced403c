// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "voiceset/VoiceTable.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace sonavik {

struct ScanResult {
    std::vector<VoiceRange> hits; // empty when the hits went to ScanOptions::onHit
    std::size_t found = 0; // the count of hits, kept or not
    bool cancelled = false; // hits is then empty
    bool limitReached = false; // the limit's count of hits were found; the scan stopped there
    // Why a read failed before the file's end (or the size could not be had);
    // hits holds the voices before it.
    std::optional<FileError> readFailure;
    std::uint64_t readFailedAt = 0; // the first byte that could not be read
};

// Large enough that a read costs little more than the kernel's copy, small
// enough that the search finds the block still in the processor's cache.
inline constexpr std::size_t kScanBlock = 256 * 1024;

// Up to four where this process may run on a second processor (by its
// affinity and its cgroup's CPU quota): each reads and searches blocks of its
// own, so that the reads and the searches of several blocks run at once.
std::size_t defaultSearchThreads();

// How a scan finds voices and where their hits go. The defaults are the window's.
struct ScanOptions {
    // Also voices whose fmt chunk follows other chunks, of every RIFF form
    // that games keep voices in (voiceset/WideSignature.h).
    bool wide = false;
    // The scan stops once it has found this many.
    std::size_t limit = kVoiceCapacity;
    // Given, takes each hit as it is found, and ScanResult::hits stays empty,
    // so that a caller that needs one hit at a time keeps no more. `held` is
    // what the scan holds in memory of the voice's first bytes (at least the
    // signature, up to the end of its window or of the block it was read in),
    // valid during the call, so that its header can be read without reading
    // the file again. It runs on the calling thread and may read the file.
    std::function<void(const VoiceRange& hit, std::span<const std::byte> held)> onHit;
    // How many bytes a read asks for while the windows follow on; tests pass
    // small ones to move the reads' edges.
    std::size_t blockSize = kScanBlock;
    // Threads that read and search blocks ahead of the windows; 0 reads in line.
    std::size_t searchThreads = defaultSearchThreads();
};

inline constexpr std::size_t kNoVoiceLimit = std::numeric_limits<std::size_t>::max();

// The file is searched in windows of kScanWindow bytes; the last kScanOverlap
// bytes of a full window are the first of the next one, so that a signature
// that starts among them is found, once, in the next window.
inline constexpr std::size_t kScanWindow = 8206;
inline constexpr std::size_t kScanOverlap = 14;

// The time a scan goes by; tests pass a clock of their own.
using ScanClock = std::function<std::chrono::steady_clock::time_point()>;

// With a clock, a scan also calls onPercent when this much time has passed since
// it last did, so that a slow disk never keeps the caller from its messages.
inline constexpr std::chrono::milliseconds kScanIdleInterval{100};

// Finds every voice in the whole file, from its beginning, in file order. The
// file is read once, front to back, in blocks of ScanOptions::blockSize at
// page-aligned offsets, and the windows are searched in memory; the bytes
// inside a found voice are not searched, and the pages wholly within it that
// the window's block has not reached are not read. Once the windows have
// followed on for two blocks, and where the file reads at offsets alongside
// other calls, the search threads read and search the blocks ahead, as far
// as two blocks a thread, until a voice reaches beyond them; voices back to
// back are read in line, little more than their headers.
// A hit of length 0 is not recorded and the search goes on one byte later.
// An open voice of the wide rule ends where the next hit starts, or where the
// file ends or the bytes that could be read end.
// Before it searches a window, the scan calls onPercent whenever the
// percentage of the file before that window differs from the last one it
// passed (so always first, never with 100, and not at all for an empty file);
// given a clock, also whenever kScanIdleInterval has passed since the last call,
// with the same percentage if it has not changed. onPercent returns false to
// cancel. A read that fails before the end (or a size that cannot be had) ends
// the scan with the hits found so far and readFailure set, when the window
// that needs the bytes it could not read comes; readFailedAt is where the
// bytes that could be read end. Memory stays bounded whatever the file's
// size: the blocks and the hits.
// Only reads the file, which stays open, at offsets of its own, so that the
// file's position is left where it may be; calls onPercent and onHit on the
// calling thread, and has ended its threads when it returns. A cancel after
// hits went to onHit cannot take them back.
ScanResult scanVoices(FileHandle& file, const std::function<bool(int percent)>& onPercent, const ScanClock& clock = {});
ScanResult scanVoices(FileHandle& file, const std::function<bool(int percent)>& onPercent, const ScanOptions& options,
                      const ScanClock& clock = {});

} // namespace sonavik
