// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceset/AheadSearch.h"

#include "voiceset/Signature.h"

#include <algorithm>

namespace sonavik {

namespace {

// Each thread fills blocks of its own memory only, so that the kernel copies
// into lines that its core already owns: one it reads while the caller
// searches the candidates of the other.
constexpr std::size_t kSlotsPerThread = 2;

} // namespace

AheadSearch::AheadSearch(FileHandle& file, std::uint64_t size, std::size_t blockSize, std::size_t threads,
                         CandidateSearchFunction find, bool (*test)(const std::byte*), std::size_t tail)
    : m_file(file), m_size(size), m_blockSize(std::max<std::size_t>(blockSize, 1)),
      m_readSize(m_blockSize + std::max(tail, kSignatureLength - 1)), m_find(find), m_test(test),
      m_slots(kSlotsPerThread * std::max<std::size_t>(threads, 1))
{
    const auto slotBytes = static_cast<std::size_t>(pageAbove(m_readSize));
    m_memory = allocatePages(m_slots.size() * slotBytes);
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i].memory = m_memory.get() + i * slotBytes;
    m_threads.resize(std::max<std::size_t>(threads, 1));
}

AheadSearch::~AheadSearch()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_quitting = true;
    }
    m_wakeWorkers.notify_all();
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
    // Started at the first need, so that a scan that never reads far in one run pays for no thread.
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        if (!m_threads[i].joinable())
            m_threads[i] = std::thread([this, i] { work(i); });
    }
    m_wakeWorkers.notify_all();
}

void AheadSearch::stop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_running = false;
    m_held = nullptr;
    m_blockDone.wait(lock, [this] { return m_reading == 0; });
    for (Slot& slot : m_slots)
        slot.state = SlotState::Free;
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
    giveBackBefore(index, lock);
    Slot* slot = nullptr;
    m_blockDone.wait(lock, [&] { return (slot = slotOf(index, SlotState::Ready)) != nullptr; });
    m_held = &slot->block;
    m_heldIndex = index;
    return m_held;
}

void AheadSearch::giveBackBefore(std::uint64_t index, std::unique_lock<std::mutex>& lock)
{
    if (m_first >= index)
        return;
    m_held = nullptr;
    for (; m_first < index; ++m_first) {
        if (m_first >= m_nextClaim)
            continue;
        Slot* slot = nullptr;
        m_blockDone.wait(lock, [&] { return (slot = slotOf(m_first, SlotState::Ready)) != nullptr; });
        slot->state = SlotState::Free;
    }
    m_nextClaim = std::max(m_nextClaim, m_first);
    m_wakeWorkers.notify_all();
}

AheadSearch::Slot* AheadSearch::slotOf(std::uint64_t index, SlotState state)
{
    for (Slot& slot : m_slots) {
        if (slot.state == state && slot.index == index)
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
        slot->index = m_nextClaim++;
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
        ++m_reading;
        lock.unlock();
        search(*slot, start);
        lock.lock();
        --m_reading;
        slot->state = SlotState::Ready;
        m_blockDone.notify_all();
    }
}

// Runs without the lock: the slot is this thread's until it is Ready.
void AheadSearch::search(Slot& slot, std::uint64_t start)
{
    SearchedBlock& block = slot.block;
    const FileResult<std::size_t> got = m_file.readAt(slot.memory, m_readSize, static_cast<std::int64_t>(start));
    block.start = start;
    block.bytes = slot.memory;
    block.count = got ? *got : 0;
    block.cutShort = block.count < m_readSize;
    block.candidates.clear();
    if (block.count < kSignatureLength)
        return;
    const std::size_t end = std::min(m_blockSize, block.count - (kSignatureLength - 1));
    for (std::size_t p = m_find(slot.memory, 0, end); p < end; p = m_find(slot.memory, p + 1, end)) {
        if (!m_test || m_test(slot.memory + p))
            block.candidates.push_back(start + p);
    }
}

} // namespace sonavik
