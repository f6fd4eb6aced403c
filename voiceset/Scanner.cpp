// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/Scanner.h"

#include "voiceset/BlockReader.h"
#include "voiceset/CandidateSearch.h"
#include "voiceset/Signature.h"
#include "voiceset/VoiceTable.h"
#include "voiceset/WideSignature.h"

#include <algorithm>

namespace sonavik {

namespace {

constexpr std::size_t kWindowStep = kScanWindow - kScanOverlap;

// What a window's search needs besides its bytes.
struct WindowSearch {
    CandidateSearchFunction findCandidate;
    const ScanOptions& options;
    const ReadAtFunction& readAt;
};

bool startsVoice(const WindowSearch& search, std::span<const std::byte> window, std::uint64_t windowStart,
                 std::uint64_t i)
{
    if (search.options.wide)
        return startsWideVoice(window, windowStart, windowStart + i, search.readAt);
    return matchesSignature(window.data() + i);
}

void record(const VoiceHit& hit, std::span<const std::byte> held, const ScanOptions& options, ScanResult& result)
{
    if (options.onHit)
        options.onHit(hit, held.first(std::min<std::size_t>(held.size(), hit.length)));
    else
        result.hits.push_back(hit);
    ++result.found;
    result.limitReached = result.found == options.limit;
}

// Tests every start position of one window from which a whole signature lies
// within its `count` bytes. Returns the index of the next position to test,
// which lies beyond the window when a voice reaches past it.
std::uint64_t scanWindow(const std::byte* window, std::size_t count, std::uint64_t windowStart,
                         const WindowSearch& search, ScanResult& result)
{
    if (count < kSignatureLength)
        return 0;
    const std::size_t end = count - (kSignatureLength - 1);
    std::uint64_t i = 0;
    while (i < end) {
        i = search.findCandidate(window, static_cast<std::size_t>(i), end);
        if (i == end)
            break;
        const bool starts = startsVoice(search, {window, count}, windowStart, i);
        const std::uint32_t length = starts ? voiceLength(window + i) : 0;
        if (length == 0) {
            ++i;
            continue;
        }
        record({windowStart + i, length}, std::span(window, count).subspan(static_cast<std::size_t>(i)), search.options,
               result);
        if (result.limitReached)
            break;
        i += length;
    }
    return i;
}

void endOnFailedRead(ScanResult& result, std::int64_t at)
{
    result.readFailed = true;
    result.readFailedAt = static_cast<std::uint64_t>(at);
}

// Decides before each window whether the scan reports its progress: when the
// percentage changes, and with a clock also when the caller has waited too long.
class ProgressReport {
public:
    ProgressReport(const std::function<bool(int)>& onPercent, const ScanClock& clock)
        : m_onPercent(onPercent), m_clock(clock)
    {
    }

    // False when the caller cancels the scan.
    bool at(int percent)
    {
        const bool idleTooLong = m_clock && m_clock() - m_lastCall >= kScanIdleInterval;
        if (percent == m_shownPercent && !idleTooLong)
            return true;
        m_shownPercent = percent;
        if (m_onPercent && !m_onPercent(percent))
            return false;
        if (m_clock)
            m_lastCall = m_clock();
        return true;
    }

private:
    const std::function<bool(int)>& m_onPercent;
    const ScanClock& m_clock;
    int m_shownPercent = -1;
    std::chrono::steady_clock::time_point m_lastCall;
};

// Reads for the wide rule's chunk walk beyond the window.
ReadAtFunction walkReader(FileHandle& file)
{
    return [&file](std::uint64_t offset, std::byte* buffer, std::size_t count) -> std::size_t {
        const FileResult<std::size_t> got = file.readAt(buffer, count, static_cast<std::int64_t>(offset));
        return got ? *got : 0;
    };
}

} // namespace

ScanResult scanVoices(FileHandle& file, const std::function<bool(int percent)>& onPercent, const ScanClock& clock)
{
    return scanVoices(file, onPercent, ScanOptions{}, clock);
}

ScanResult scanVoices(FileHandle& file, const std::function<bool(int percent)>& onPercent, const ScanOptions& options,
                      const ScanClock& clock)
{
    ScanResult result;
    const FileResult<std::int64_t> fileSize = file.size();
    if (fileSize && *fileSize == 0)
        return result;
    if (!fileSize) {
        endOnFailedRead(result, 0);
        return result;
    }

    const ReadAtFunction readAt = walkReader(file);
    const WindowSearch search{bestCandidateSearch(), options, readAt};
    BlockReader reader(file, options.blockSize, kScanWindow);
    // From a cold disk, the larger readahead this brings keeps pace with cat.
    file.adviseSequentialReading();
    const std::int64_t size = *fileSize;
    std::int64_t position = 0;
    ProgressReport progress(onPercent, clock);
    for (;;) {
        const int percent = static_cast<int>(static_cast<double>(position) / static_cast<double>(size) * 100);
        if (!progress.at(percent)) {
            result.hits.clear();
            result.cancelled = true;
            return result;
        }
        const std::span<const std::byte> window = reader.bytesAt(static_cast<std::uint64_t>(position), kScanWindow);
        const std::uint64_t next =
            scanWindow(window.data(), window.size(), static_cast<std::uint64_t>(position), search, result);
        if (result.limitReached)
            break;
        // A short window is the file's end, or a failed read.
        if (window.size() < kScanWindow) {
            const std::int64_t readUpTo = position + static_cast<std::int64_t>(window.size());
            if (readUpTo < size)
                endOnFailedRead(result, readUpTo);
            break;
        }
        const std::uint64_t step = std::max<std::uint64_t>(next, kWindowStep);
        position += static_cast<std::int64_t>(step);
        if (position >= size)
            break;
    }
    return result;
}

} // namespace sonavik
