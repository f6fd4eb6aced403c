// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/Scanner.h"

#include "voiceset/AheadSearch.h"
#include "voiceset/BlockReader.h"
#include "voiceset/CandidateSearch.h"
#include "voiceset/Signature.h"
#include "voiceset/VoiceTable.h"
#include "voiceset/WideSignature.h"

#include <algorithm>
#include <memory>
#include <optional>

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

// Where a window's search leaves off: the next position to test, and the
// end of the bytes that could be read, at or beyond the window's end when it
// is whole.
struct WindowOutcome {
    std::uint64_t next;
    std::uint64_t readableEnd;
};

// Tests the candidates of a searched block from `from` up to `until` by the
// rule; returns the next position to test.
std::uint64_t searchCandidates(const SearchedBlock& block, std::uint64_t from, std::uint64_t until,
                               const WindowSearch& search, ScanResult& result)
{
    const std::span<const std::byte> bytes(block.bytes, block.count);
    std::uint64_t next = from;
    auto candidate = std::lower_bound(block.candidates.begin(), block.candidates.end(), from);
    for (; candidate != block.candidates.end() && *candidate < until; ++candidate) {
        if (*candidate < next)
            continue;
        const auto at = static_cast<std::size_t>(*candidate - block.start);
        const std::uint32_t length = startsVoice(search, bytes, block.start, at) ? voiceLength(block.bytes + at) : 0;
        if (length == 0)
            continue;
        record({*candidate, length}, bytes.subspan(at), search.options, result);
        next = *candidate + length;
        if (result.limitReached)
            return next;
    }
    return std::max(next, until);
}

// Threads for the search ahead where the file can be read by several at once.
std::unique_ptr<AheadSearch> aheadSearchFor(FileHandle& file, std::uint64_t size, const ScanOptions& options,
                                            CandidateSearchFunction find)
{
    if (options.searchThreads == 0 || !file.readsAtOffsetsAlongside())
        return nullptr;
    return std::make_unique<AheadSearch>(file, size, options.blockSize, options.searchThreads, find,
                                         options.wide ? nullptr : matchesSignature);
}

// The windows of the rule, run over blocks read in line, or over the
// candidates that the threads ahead found in theirs while the windows follow
// on without a skip beyond the blocks they hold.
class WindowWalk {
public:
    WindowWalk(FileHandle& file, std::uint64_t size, const ScanOptions& options, ScanResult& result)
        : m_options(options), m_result(result),
          m_readAt(walkReader(file)), m_search{bestCandidateSearch(), options, m_readAt},
          m_inLine(file, options.blockSize, kScanWindow),
          m_ahead(aheadSearchFor(file, size, options, m_search.findCandidate)),
          m_stepsBeforeAhead(std::max<std::size_t>(1, 2 * options.blockSize / kWindowStep))
    {
    }

    WindowOutcome searchWindow(std::uint64_t start)
    {
        if (m_ahead && m_ahead->running()) {
            if (const std::optional<WindowOutcome> outcome = searchAhead(start))
                return *outcome;
            m_ahead->stop();
        }
        const std::span<const std::byte> window = m_inLine.bytesAt(start, kScanWindow);
        const std::uint64_t next = scanWindow(window.data(), window.size(), start, m_search, m_result);
        return {start + next, start + window.size()};
    }

    // After a window in line that stepped on by kWindowStep, the file is
    // being read front to back: the threads take over from `next` on.
    void stepped(std::uint64_t by, std::uint64_t next)
    {
        m_plainSteps = by == kWindowStep ? m_plainSteps + 1 : 0;
        if (m_ahead && !m_ahead->running() && m_plainSteps >= m_stepsBeforeAhead)
            m_ahead->startAt(pageBelow(next));
    }

private:
    // The window over the blocks searched ahead; none where its start lies beyond them.
    std::optional<WindowOutcome> searchAhead(std::uint64_t start)
    {
        const std::uint64_t testEnd = start + kWindowStep;
        std::uint64_t next = start;
        for (std::uint64_t at = start; at < testEnd;) {
            const SearchedBlock* block = m_ahead->blockOf(at);
            if (!block && at == start)
                return std::nullopt;
            if (!block)
                return WindowOutcome{next, at}; // the file's end
            const std::uint64_t blockEnd = block->start + m_options.blockSize;
            next = searchCandidates(*block, next, std::min(testEnd, blockEnd), m_search, m_result);
            const std::uint64_t readEnd = block->start + block->count;
            if (m_result.limitReached || (block->cutShort && readEnd < start + kScanWindow))
                return WindowOutcome{next, readEnd};
            at = blockEnd;
        }
        return WindowOutcome{next, start + kScanWindow};
    }

    const ScanOptions& m_options;
    ScanResult& m_result;
    const ReadAtFunction m_readAt;
    const WindowSearch m_search;
    BlockReader m_inLine;
    const std::unique_ptr<AheadSearch> m_ahead;
    const std::size_t m_stepsBeforeAhead;
    std::size_t m_plainSteps = 0;
};

} // namespace

std::size_t defaultSearchThreads()
{
    const std::size_t processors = usableProcessors();
    return processors >= 2 ? std::min<std::size_t>(processors, 4) : 0;
}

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

    // From a cold disk, the larger readahead this brings keeps pace with cat.
    file.adviseSequentialReading();
    const auto size = static_cast<std::uint64_t>(*fileSize);
    WindowWalk walk(file, size, options, result);
    ProgressReport progress(onPercent, clock);
    for (std::uint64_t position = 0;;) {
        const int percent = static_cast<int>(static_cast<double>(position) / static_cast<double>(size) * 100);
        if (!progress.at(percent)) {
            result.hits.clear();
            result.cancelled = true;
            return result;
        }
        const WindowOutcome window = walk.searchWindow(position);
        if (result.limitReached)
            break;
        // A short window is the file's end, or a failed read.
        if (window.readableEnd < position + kScanWindow) {
            if (window.readableEnd < size)
                endOnFailedRead(result, static_cast<std::int64_t>(window.readableEnd));
            break;
        }
        const std::uint64_t step = std::max<std::uint64_t>(window.next - position, kWindowStep);
        position += step;
        if (position >= size)
            break;
        walk.stepped(step, position);
    }
    return result;
}

} // namespace sonavik
