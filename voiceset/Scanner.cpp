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

// Takes the hits in file order. An open voice of the wide rule is held back
// until the next hit or the scan's end tells where it ends, with a copy of its
// first bytes, so that a caller sees each hit once with its whole length.
class HitRecorder {
public:
    HitRecorder(const ScanOptions& options, ScanResult& result) : m_options(options), m_result(result) {}

    void record(const VoiceRange& hit, bool open, std::span<const std::byte> held)
    {
        if (m_open) {
            endOpen(hit.start);
            if (m_result.limitReached)
                return;
        }
        if (!open) {
            keep(hit, held);
            return;
        }
        m_open = hit;
        const std::size_t kept = std::min(held.size(), kWideWalkBytes);
        m_openHeld.assign(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(kept));
    }

    // The open voice held back, if any, ends at the file's offset `end`.
    void endOpen(std::uint64_t end)
    {
        if (!m_open)
            return;
        const VoiceRange hit{m_open->start, std::max(end, m_open->start) - m_open->start};
        m_open.reset();
        if (hit.length > 0)
            keep(hit, m_openHeld);
    }

private:
    void keep(const VoiceRange& hit, std::span<const std::byte> held)
    {
        if (m_options.onHit)
            m_options.onHit(hit,
                            held.first(static_cast<std::size_t>(std::min<std::uint64_t>(held.size(), hit.length))));
        else
            m_result.hits.push_back(hit);
        ++m_result.found;
        m_result.limitReached = m_result.found == m_options.limit;
    }

    const ScanOptions& m_options;
    ScanResult& m_result;
    std::optional<VoiceRange> m_open;
    std::vector<std::byte> m_openHeld;
};

// What a window's search needs besides its bytes.
struct WindowSearch {
    CandidateSearchFunction findCandidate;
    WideSignature* wide; // null by the narrow rule
    HitRecorder& hits;
};

WideVoice voiceAt(const WindowSearch& search, std::span<const std::byte> bytes, std::uint64_t bytesStart,
                  std::uint64_t i, const MoreBytesFunction& more = {})
{
    if (search.wide)
        return search.wide->voiceAt(bytes, bytesStart, bytesStart + i, more);
    return {matchesSignature(bytes.data() + i) ? voiceLength(bytes.data() + i) : 0, false};
}

// A window's bytes read in line, and by the wide rule the reach of the chunk
// walks past them, read only once a walk leaves the window: voices back to
// back are still read little more than their headers.
class InLineWindow {
public:
    InLineWindow(BlockReader& reader, std::uint64_t start)
        : m_reader(reader), m_start(start), m_held(reader.bytesAt(start, kScanWindow)), m_count(m_held.size())
    {
    }

    std::uint64_t start() const { return m_start; }
    // Moves when the window is lengthened.
    const std::byte* data() const { return m_held.data(); }
    // The window's own bytes; fewer than kScanWindow where the file ends or a read fails.
    std::size_t count() const { return m_count; }
    std::span<const std::byte> held() const { return m_held; }

    std::span<const std::byte> lengthened()
    {
        if (!m_lengthened)
            m_held = m_reader.bytesAt(m_start, kScanWindow + kWideWalkBytes);
        m_lengthened = true;
        return m_held;
    }

private:
    BlockReader& m_reader;
    const std::uint64_t m_start;
    std::span<const std::byte> m_held;
    const std::size_t m_count;
    bool m_lengthened = false;
};

// Tests every start position of one window from which a whole signature lies
// within its `count` bytes. Returns the index of the next position to test,
// which lies beyond the window when a voice reaches past it.
std::uint64_t scanWindow(InLineWindow& window, const WindowSearch& search, ScanResult& result)
{
    const std::size_t count = window.count();
    if (count < kSignatureLength)
        return 0;
    const std::size_t end = count - (kSignatureLength - 1);
    const MoreBytesFunction lengthened = [&window] { return window.lengthened(); };
    std::uint64_t i = 0;
    while (i < end) {
        i = search.findCandidate(window.data(), static_cast<std::size_t>(i), end);
        if (i == end)
            break;
        const WideVoice voice = voiceAt(search, window.held(), window.start(), i, lengthened);
        if (voice.length == 0) {
            ++i;
            continue;
        }
        search.hits.record({window.start() + i, voice.length}, voice.open,
                           std::span(window.data(), count).subspan(static_cast<std::size_t>(i)));
        if (result.limitReached)
            break;
        i += voice.length;
    }
    return i;
}

void endOnFailedRead(ScanResult& result, std::uint64_t at, FileError error)
{
    result.readFailure = std::move(error);
    result.readFailedAt = at;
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

// Where a window's search leaves off: the next position to test, and the
// end of the bytes that could be read, at or beyond the window's end when it
// is whole, with the failure of the read that ended them there.
struct WindowOutcome {
    std::uint64_t next;
    std::uint64_t readableEnd;
    std::optional<FileError> failure; // set wherever readableEnd lies before the file's size (readRun)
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
        const WideVoice voice = voiceAt(search, bytes, block.start, at);
        if (voice.length == 0)
            continue;
        search.hits.record({*candidate, voice.length}, voice.open, bytes.subspan(at));
        next = *candidate + voice.length;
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
    // By the wide rule each block is read with the chunk walks' reach past it.
    return std::make_unique<AheadSearch>(file, size, options.blockSize, options.searchThreads, find,
                                         options.wide ? nullptr : matchesSignature,
                                         options.wide ? kWideWalkBytes : kSignatureLength - 1);
}

// The windows of the rule, run over blocks read in line, or over the
// candidates that the threads ahead found in theirs while the windows follow
// on without a skip beyond the blocks they hold.
class WindowWalk {
public:
    WindowWalk(FileHandle& file, std::uint64_t size, const ScanOptions& options, ScanResult& result)
        : m_options(options), m_result(result),
          m_hits(options, result), m_search{options.wide ? bestWideCandidateSearch() : bestCandidateSearch(),
                                            options.wide ? &m_wide : nullptr, m_hits},
          m_inLine(file, size, options.blockSize, options.wide ? kScanWindow + kWideWalkBytes : kScanWindow),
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
        InLineWindow window(m_inLine, start);
        const std::uint64_t next = scanWindow(window, m_search, m_result);
        if (window.count() < kScanWindow)
            return {start + next, start + window.count(), m_inLine.failure()};
        return {start + next, start + window.count(), std::nullopt};
    }

    // After a window in line that stepped on by kWindowStep, the file is
    // being read front to back: the threads take over from `next` on.
    void stepped(std::uint64_t by, std::uint64_t next)
    {
        m_plainSteps = by == kWindowStep ? m_plainSteps + 1 : 0;
        if (m_ahead && !m_ahead->running() && m_plainSteps >= m_stepsBeforeAhead)
            m_ahead->startAt(pageBelow(next));
    }

    // The scan ends at the file's offset `end`: the file's size, or where a read failed.
    void ended(std::uint64_t end) { m_hits.endOpen(end); }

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
                return WindowOutcome{next, at, std::nullopt}; // the file's end
            const std::uint64_t blockEnd = block->start + m_options.blockSize;
            next = searchCandidates(*block, next, std::min(testEnd, blockEnd), m_search, m_result);
            // A read cut short within a block's tail leaves the next block's bytes;
            // one cut short before a window that a voice moved on to ends the
            // scan at the window's start, as in line.
            const std::uint64_t readEnd = std::max(block->start + block->count, start);
            const bool endsHere = block->cutShort && readEnd < blockEnd + kSignatureLength - 1;
            if (m_result.limitReached || (endsHere && readEnd < start + kScanWindow))
                return WindowOutcome{next, readEnd, block->failure};
            at = blockEnd;
        }
        return WindowOutcome{next, start + kScanWindow, std::nullopt};
    }

    const ScanOptions& m_options;
    ScanResult& m_result;
    HitRecorder m_hits;
    WideSignature m_wide;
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
    const FileResult<std::uint64_t> fileSize = file.size();
    if (fileSize && *fileSize == 0)
        return result;
    if (!fileSize) {
        endOnFailedRead(result, 0, fileSize.error());
        return result;
    }

    // From a cold disk, the larger readahead this brings keeps pace with cat.
    file.adviseSequentialReading();
    const std::uint64_t size = *fileSize;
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
                endOnFailedRead(result, window.readableEnd,
                                window.failure.value_or(FileError(FileErrorKind::ShortFile, file.path())));
            break;
        }
        const std::uint64_t step = std::max<std::uint64_t>(window.next - position, kWindowStep);
        position += step;
        if (position >= size)
            break;
        walk.stepped(step, position);
    }
    walk.ended(result.readFailure ? result.readFailedAt : size);
    return result;
}

} // namespace sonavik
