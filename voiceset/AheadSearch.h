// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "voiceset/CandidateSearch.h"
#include "voiceset/PageMemory.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <sched.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sonavik {

// One block of the file as a thread of the search left it: its bytes, and
// where the candidates among them are.
struct SearchedBlock {
    std::uint64_t start = 0;
    const std::byte* bytes = nullptr; // the file's bytes from start
    std::size_t count = 0; // the block's bytes and what of its tail was read (see AheadSearch)
    bool cutShort = false; // the read came back short: the file ends, or a read fails, at start + count
    std::optional<FileError> failure; // why, where a read failed
    // In file order: each position of the block whose candidate test passed
    // and whose signature lies within the bytes read.
    std::vector<std::uint64_t> candidates;
};

// The processors a CPU quota allows, rounded up: cgroup v2's cpu.max text,
// "QUOTA PERIOD" or "max PERIOD"; 0 where it sets no quota or cannot be read.
std::size_t processorsOfQuota(std::string_view cpuMax);

// The processors of the affinity mask, no more than the quota allows.
std::size_t usableProcessors(const cpu_set_t& affinity, std::string_view cpuMax);

// The cpu.max text of the cgroup that /proc/self/cgroup's text names: its
// cgroup v2 quota, else its v1 cpu.cfs_quota_us and cpu.cfs_period_us in the
// same form; empty where there is none.
std::string cpuQuotaOf(std::string_view procSelfCgroup);

// The processors this process may run on at once.
std::size_t usableProcessors();

// Threads that each read blocks of the file at offsets of their own and
// search them in the cache of their own core, so that the reads and the
// search of several blocks run at once and no block's bytes cross to
// another core; the caller takes the blocks in file order and gives each
// back by taking a later one. A block's bytes stay valid until then.
// Where a thread has not searched the block the caller needs by the time it
// should have, the caller searches it itself and the thread's late result is
// dropped: threads starved of a core slow the scan no more than reading in line.
class AheadSearch {
public:
    // `test` narrows the candidates of `find` further; each block is read
    // with kSignatureLength - 1 bytes after it, and with `tail` bytes where a
    // candidate lies within `tail` of its end, that the caller's test of a
    // candidate may look at. The file must read at offsets alongside
    // other calls (FileHandle::readsAtOffsetsAlongside).
    AheadSearch(FileHandle& file, std::uint64_t size, std::size_t blockSize, std::size_t threads,
                CandidateSearchFunction find, bool (*test)(const std::byte*), std::size_t tail);
    ~AheadSearch();
    AheadSearch(const AheadSearch&) = delete;
    AheadSearch& operator=(const AheadSearch&) = delete;

    // The threads read the blocks from `base` on, in steps of the block size.
    void startAt(std::uint64_t base);
    // Drops every block; the reads in flight are dropped when they end.
    void stop();
    bool running() const { return m_running; }

    // The block that holds `position`, once it is searched; the blocks before
    // it are given back. Null where `position` lies beyond the blocks read
    // ahead, or at or beyond the file's size.
    const SearchedBlock* blockOf(std::uint64_t position);

private:
    using Clock = std::chrono::steady_clock;
    enum class SlotState { Free, Reading, Ready };
    struct Slot {
        SlotState state = SlotState::Free;
        bool dropped = false; // Reading, but the caller no longer wants it: Free when the read ends
        std::uint64_t index = 0;
        Clock::time_point claimed;
        std::byte* memory = nullptr;
        SearchedBlock block;
    };
    void work(std::size_t thread);
    Slot* slotOf(std::uint64_t index, SlotState state);
    Slot* freeSlotOf(std::size_t thread);
    Slot* claimFor(std::size_t thread);
    const SearchedBlock* awaitOrTakeOver(std::uint64_t index, std::unique_lock<std::mutex>& lock);
    void search(std::byte* memory, SearchedBlock& block, std::uint64_t start);
    void readTail(std::byte* memory, SearchedBlock& block);
    void noteBlockTime(Clock::duration time);
    void giveBackBefore(std::uint64_t index);

    FileHandle& m_file;
    const std::uint64_t m_size;
    const std::size_t m_blockSize;
    const std::size_t m_readSize;
    const CandidateSearchFunction m_find;
    // The last block searched had a candidate that looks into its tail.
    std::atomic<bool> m_tailsNeeded{false};
    bool (*const m_test)(const std::byte*);
    PageMemory m_memory;
    std::vector<Slot> m_slots;

    std::mutex m_mutex;
    std::condition_variable m_wakeWorkers;
    bool m_running = false;
    bool m_quitting = false;
    std::uint64_t m_base = 0;
    std::uint64_t m_first = 0; // the first block not given back
    std::uint64_t m_nextClaim = 0; // the next block for a thread to read
    Clock::duration m_fastestBlock; // the shortest read and search of a block so far
    std::vector<std::thread> m_threads;
    // The caller's side alone: the block it was last given, and the memory
    // of the blocks it searches itself.
    const SearchedBlock* m_held = nullptr;
    std::uint64_t m_heldIndex = 0;
    bool m_threadsOnTime = true; // the caller waits for a block a thread reads only while they are
    std::byte* m_ownMemory = nullptr;
    SearchedBlock m_ownBlock;
};

} // namespace sonavik
