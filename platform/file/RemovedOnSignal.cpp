// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/RemovedOnSignal.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace sonavik {

namespace {

// Fixed storage and lock-free flags: the handler may run at any moment, on any thread.
enum SlotState : int { kFree, kFilling, kHeld };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot g_slots[8];

static_assert(std::atomic<int>::is_always_lock_free);

int claimSlot(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(g_slots)); ++i) {
        // A failed exchange overwrites expected with the state it found, so it is set to kFree
        // again for each slot.
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling))
            continue;
        // The handler skips a slot in kFilling, so a signal during the copy cannot unlink a
        // half-written path; the size check above leaves room for the terminating zero.
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].state.store(kHeld);
        return i;
    }
    return -1;
}

} // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path) : m_slot(claimSlot(path))
{
}

RemovedOnSignal::RemovedOnSignal(RemovedOnSignal&& other) noexcept : m_slot(other.m_slot)
{
    // Leaves the slot with one owner; otherwise the destructor of other would free it while this
    // object still relies on it.
    other.m_slot = -1;
}

RemovedOnSignal& RemovedOnSignal::operator=(RemovedOnSignal&& other) noexcept
{
    if (this != &other) {
        // The name held so far is let go first, or its slot would stay taken until the process
        // ends.
        release();
        m_slot = other.m_slot;
        other.m_slot = -1;
    }
    return *this;
}

RemovedOnSignal::~RemovedOnSignal()
{
    release();
}

void RemovedOnSignal::release()
{
    if (m_slot >= 0)
        g_slots[m_slot].state.store(kFree);
    m_slot = -1;
}

SignalBlock::SignalBlock()
{
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &m_previous);
}

SignalBlock::~SignalBlock()
{
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

void removeHeldFilesAndEnd(int signal)
{
    for (Slot& slot : g_slots) {
        if (slot.state.load() == kHeld)
            ::unlink(slot.path);
    }
    // With the default action back in place, the signal raised below takes that action instead of
    // calling this handler again.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

} // namespace sonavik
