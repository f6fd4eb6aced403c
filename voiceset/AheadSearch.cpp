// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/AheadSearch.h"

#include "platform/file/RemovedOnSignal.h"
#include "voiceset/BlockReader.h"
#include "voiceset/Signature.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace sonavik {

namespace {

// Each thread fills blocks of its own memory only, so that the kernel copies
// into lines that its core already owns: one it reads while the caller
// searches the candidates of the other.
constexpr std::size_t kSlotsPerThread = 2;

// A block's read and search until one has been timed: a warm block of 256 KiB
// takes a tenth of this.
constexpr std::chrono::microseconds kFirstBlockGuess{500};

// The caller gives a thread twice the fastest block's time from its claim
// before it takes the block over: a thread that has its core is done by
// then, one that waits for a core is not.
constexpr int kPatience = 2;

// A pause of a spinning wait: a few hundred cycles, without the lock.
void pauseBriefly()
{
    for (int i = 0; i < 32; ++i) {
#if defined(__x86_64__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
}

std::uint64_t numberAt(std::string_view text)
{
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The path of the cgroup whose controllers the line's second field lists,
// of the line "ID:CONTROLLERS:PATH" that names `controller` (v1), or of the
// line "0::PATH" (v2) where `controller` is empty.
std::string_view cgroupPathOf(std::string_view procSelfCgroup, std::string_view controller)
{
    while (!procSelfCgroup.empty()) {
        const std::size_t end = std::min(procSelfCgroup.find('\n'), procSelfCgroup.size());
        const std::string_view line = procSelfCgroup.substr(0, end);
        procSelfCgroup.remove_prefix(std::min(end + 1, procSelfCgroup.size()));
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos)
            continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const bool v2 = controller.empty() && line.substr(0, first) == "0" && controllers.empty();
        bool named = false;
        for (std::string_view rest = controllers; !controller.empty() && !rest.empty();) {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            named = named || rest.substr(0, comma) == controller;
            rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        if (v2 || named)
            return line.substr(second + 1);
    }
    return {};
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

std::size_t processorsOfQuota(std::string_view cpuMax)
{
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos)
        return 0;
    const std::uint64_t quota = numberAt(cpuMax.substr(0, space));
    const std::uint64_t period = numberAt(cpuMax.substr(space + 1));
    if (quota == 0 || period == 0)
        return 0;
    return static_cast<std::size_t>((quota + period - 1) / period);
}

std::size_t usableProcessors(const cpu_set_t& affinity, std::string_view cpuMax)
{
    const auto inMask = static_cast<std::size_t>(std::max(CPU_COUNT(&affinity), 1));
    const std::size_t inQuota = processorsOfQuota(cpuMax);
    return inQuota == 0 ? inMask : std::min(inMask, inQuota);
}

std::string cpuQuotaOf(std::string_view procSelfCgroup)
{
    const std::string_view v2 = cgroupPathOf(procSelfCgroup, {});
    if (!v2.empty()) {
        std::string quota = trimmed(fileText("/sys/fs/cgroup" + std::string(v2) + "/cpu.max"));
        if (!quota.empty())
            return quota;
    }
    const std::string_view v1 = cgroupPathOf(procSelfCgroup, "cpu");
    if (v1.empty())
        return {};
    const std::string folder = "/sys/fs/cgroup/cpu" + std::string(v1);
    const std::string quota = trimmed(fileText(folder + "/cpu.cfs_quota_us"));
    if (quota.empty() || quota[0] == '-')
        return {};
    return quota + " " + trimmed(fileText(folder + "/cpu.cfs_period_us"));
}

std::size_t usableProcessors()
{
    cpu_set_t affinity;
    CPU_ZERO(&affinity);
    if (::sched_getaffinity(0, sizeof affinity, &affinity) != 0)
        return 1;
    return usableProcessors(affinity, cpuQuotaOf(fileText("/proc/self/cgroup")));
}

AheadSearch::AheadSearch(FileHandle& file, std::uint64_t size, std::size_t blockSize, std::size_t threads,
                         CandidateSearchFunction find, bool (*test)(const std::byte*), std::size_t tail)
    : m_file(file), m_size(size), m_blockSize(std::max<std::size_t>(blockSize, 1)),
      m_readSize(m_blockSize + std::max(tail, kSignatureLength - 1)), m_find(find), m_test(test),
      m_slots(kSlotsPerThread * std::max<std::size_t>(threads, 1)), m_fastestBlock(kFirstBlockGuess)
{
    const auto slotBytes = static_cast<std::size_t>(pageAbove(m_readSize));
    m_memory = allocatePages((m_slots.size() + 1) * slotBytes);
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i].memory = m_memory.get() + i * slotBytes;
    m_ownMemory = m_memory.get() + m_slots.size() * slotBytes;
    m_threads.resize(std::max<std::size_t>(threads, 1));
}

AheadSearch::~AheadSearch()
{
    {
        // Set under the lock, so that a worker between its check and its sleep cannot miss the
        // wake-up.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_quitting = true;
    }
    m_wakeWorkers.notify_all();
    // A thread lets go of its memory only here: a late read still fills it.
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void AheadSearch::startAt(std::uint64_t base)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_base = base;
        m_first = m_nextClaim = 0;
        m_held = nullptr;
        m_running = true;
    }
    // Started at the first need, so that a scan that never reads far in one
    // run pays for no thread; with every signal blocked, which they inherit,
    // so that none meant for the caller's handlers lands on them.
    const SignalBlock blocked;
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        if (!m_threads[i].joinable())
            m_threads[i] = std::thread([this, i] { work(i); });
    }
    m_wakeWorkers.notify_all();
}

void AheadSearch::stop()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_held = nullptr;
    for (Slot& slot : m_slots) {
        if (slot.state == SlotState::Reading)
            slot.dropped = true;
        else
            slot.state = SlotState::Free;
    }
}

const SearchedBlock* AheadSearch::blockOf(std::uint64_t position)
{
    if (position >= m_size || position < m_base)
        return nullptr;
    const std::uint64_t index = (position - m_base) / m_blockSize;
    // The caller's block stays Ready until it is given back: no need to ask again.
    if (m_held && m_heldIndex == index)
        return m_held;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (index < m_first || index >= m_first + m_slots.size())
        return nullptr;
    giveBackBefore(index);
    m_held = awaitOrTakeOver(index, lock);
    m_heldIndex = index;
    return m_held;
}

// The block once a thread has searched it, or else as the caller searches it
// itself: at once where no thread has claimed it, once the thread that
// claimed it is late, and at once again after a late one until a thread has
// a block ready before the caller needs it.
const SearchedBlock* AheadSearch::awaitOrTakeOver(std::uint64_t index, std::unique_lock<std::mutex>& lock)
{
    Slot* reading = slotOf(index, SlotState::Reading);
    if (reading && m_threadsOnTime) {
        const Clock::time_point due = reading->claimed + kPatience * m_fastestBlock;
        // Spun, not slept: waking the caller costs more than a block's read.
        while (reading->state == SlotState::Reading && Clock::now() < due) {
            lock.unlock();
            pauseBriefly();
            lock.lock();
        }
    }
    if (Slot* ready = slotOf(index, SlotState::Ready)) {
        m_threadsOnTime = m_threadsOnTime || !reading;
        return &ready->block;
    }
    m_threadsOnTime = m_threadsOnTime && !reading;
    if (reading)
        reading->dropped = true;
    m_nextClaim = std::max(m_nextClaim, index + 1);
    const std::uint64_t blockStart = m_base + index * m_blockSize;
    lock.unlock();
    const Clock::time_point start = Clock::now();
    search(m_ownMemory, m_ownBlock, blockStart);
    const Clock::duration time = Clock::now() - start;
    lock.lock();
    noteBlockTime(time);
    m_wakeWorkers.notify_all();
    return &m_ownBlock;
}

// The blocks before `index` go back: those searched are free at once, those
// still read are dropped when their read ends.
void AheadSearch::giveBackBefore(std::uint64_t index)
{
    if (m_first >= index)
        return;
    m_held = nullptr;
    for (Slot& slot : m_slots) {
        if (slot.index < m_first || slot.index >= index)
            continue;
        if (slot.state == SlotState::Ready)
            slot.state = SlotState::Free;
        else if (slot.state == SlotState::Reading)
            slot.dropped = true;
    }
    m_first = index;
    m_nextClaim = std::max(m_nextClaim, m_first);
    m_wakeWorkers.notify_all();
}

void AheadSearch::noteBlockTime(Clock::duration time)
{
    m_fastestBlock = std::min(m_fastestBlock, time);
}

AheadSearch::Slot* AheadSearch::slotOf(std::uint64_t index, SlotState state)
{
    for (Slot& slot : m_slots) {
        if (slot.state == state && slot.index == index && !slot.dropped)
            return &slot;
    }
    return nullptr;
}

AheadSearch::Slot* AheadSearch::freeSlotOf(std::size_t thread)
{
    for (std::size_t i = thread * kSlotsPerThread; i < (thread + 1) * kSlotsPerThread; ++i) {
        if (m_slots[i].state == SlotState::Free)
            return &m_slots[i];
    }
    return nullptr;
}

// The next block, into a free slot of the thread's own.
AheadSearch::Slot* AheadSearch::claimFor(std::size_t thread)
{
    if (!m_running || m_nextClaim >= m_first + m_slots.size() || m_base + m_nextClaim * m_blockSize >= m_size)
        return nullptr;
    Slot* slot = freeSlotOf(thread);
    if (slot) {
        slot->state = SlotState::Reading;
        slot->dropped = false;
        slot->index = m_nextClaim++;
        slot->claimed = Clock::now();
    }
    return slot;
}

void AheadSearch::work(std::size_t thread)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        Slot* slot = nullptr;
        m_wakeWorkers.wait(lock, [&] { return m_quitting || (slot = claimFor(thread)) != nullptr; });
        if (m_quitting)
            return;
        const std::uint64_t start = m_base + slot->index * m_blockSize;
        lock.unlock();
        search(slot->memory, slot->block, start);
        const Clock::duration time = Clock::now() - slot->claimed;
        lock.lock();
        noteBlockTime(time);
        slot->state = slot->dropped ? SlotState::Free : SlotState::Ready;
    }
}

// Runs without the lock: the memory and the block are the searcher's alone
// until it is done.
// The tail past the signatures of the block's end is read only for a block
// with a candidate whose test may look into it: most blocks have none. Where
// the last block searched needed it, the next is read with it at once, so
// that a file full of candidates costs one read a block.
void AheadSearch::search(std::byte* memory, SearchedBlock& block, std::uint64_t start)
{
    const std::size_t signaturesSize = m_blockSize + kSignatureLength - 1;
    const std::size_t readSize = m_tailsNeeded.load(std::memory_order_relaxed) ? m_readSize : signaturesSize;
    ReadOutcome read = readRun(m_file, memory, readSize, start, m_size);
    block.start = start;
    block.bytes = memory;
    block.count = read.count;
    block.cutShort = block.count < readSize;
    block.failure = std::move(read.failure);
    block.candidates.clear();
    if (block.count < kSignatureLength)
        return;
    const std::size_t end = std::min(m_blockSize, block.count - (kSignatureLength - 1));
    for (std::size_t p = m_find(memory, 0, end); p < end; p = m_find(memory, p + 1, end)) {
        if (!m_test || m_test(memory + p))
            block.candidates.push_back(start + p);
    }
    const std::size_t tail = m_readSize - m_blockSize;
    const bool needsTail = !block.candidates.empty() && block.candidates.back() - start + tail > signaturesSize;
    m_tailsNeeded.store(needsTail, std::memory_order_relaxed);
    if (needsTail && !block.cutShort && block.count < m_readSize)
        readTail(memory, block);
}

void AheadSearch::readTail(std::byte* memory, SearchedBlock& block)
{
    ReadOutcome read =
        readRun(m_file, memory + block.count, m_readSize - block.count, block.start + block.count, m_size);
    block.count += read.count;
    block.cutShort = block.count < m_readSize;
    block.failure = std::move(read.failure);
}

} // namespace sonavik
