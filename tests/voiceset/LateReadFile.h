// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/RawFile.h"
#include "tests/platform/file/SplitTransferFile.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonavik::test {

// A SplitTransferFile whose reads at offsets from any thread but the one that
// made it come late, as from threads that wait for a core. A read is late
// once, at its first transfer (a transfer that does not follow on from the
// thread's last one), so that however finely it is split its delay stays
// that of one read. Sleeping, the n-th such read sleeps delays[n % size] so
// that blocks arrive out of order, until the reads have slept kMostSleep in
// all (a scan of many small blocks ends in bounded time); held, each waits until the making thread
// has read from its offset on, so that every block a thread reads is late, or
// until that thread has read nothing for a while (the scan then waits for its
// threads to end).
class LateReadFile final : public RawFile {
public:
    enum class Lateness { Sleeping, Held };
    static constexpr auto kIdleRelease = std::chrono::milliseconds(5);
    static constexpr auto kMostSleep = std::chrono::milliseconds(50);

    LateReadFile(std::string content, Lateness lateness, std::vector<std::size_t> pattern = {},
                 std::int64_t failAt = SplitTransferFile::kNoFailure,
                 std::size_t splitsPerRead = SplitTransferFile::kEverySplit)
        : m_file(std::move(content), std::move(pattern), failAt, splitsPerRead), m_lateness(lateness),
          m_caller(std::this_thread::get_id())
    {
    }

    RawResult readSome(void* buffer, std::size_t count) override { return m_file.readSome(buffer, count); }
    RawResult readSomeAt(void* buffer, std::size_t count, std::int64_t offset) override
    {
        if (std::this_thread::get_id() == m_caller)
            noteCallerRead(offset);
        else if (startsRead(offset))
            comeLate(offset);
        const RawResult done = m_file.readSomeAt(buffer, count, offset);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_nextOf[std::this_thread::get_id()] = offset + (done.ok() ? done.value : 0);
        return done;
    }
    bool readsAtOffsetsAlongside() const override { return true; }
    RawResult writeSome(const void* data, std::size_t count) override { return m_file.writeSome(data, count); }
    RawResult seek(std::int64_t offset, SeekFrom from) override { return m_file.seek(offset, from); }

    int threadReads() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_threadReads;
    }

private:
    void noteCallerRead(std::int64_t offset)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_callerReached = std::max(m_callerReached, offset);
        m_lastCallerRead = std::chrono::steady_clock::now();
        m_callerRead.notify_all();
    }

    bool startsRead(std::int64_t offset) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto last = m_nextOf.find(std::this_thread::get_id());
        return last == m_nextOf.end() || last->second != offset;
    }

    void comeLate(std::int64_t offset)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int n = m_threadReads++;
        if (m_lateness == Lateness::Sleeping) {
            const std::chrono::microseconds delay(m_slept < kMostSleep ? kDelays[n % std::size(kDelays)] : 0);
            m_slept += delay;
            lock.unlock();
            std::this_thread::sleep_for(delay);
            return;
        }
        while (m_callerReached < offset && std::chrono::steady_clock::now() - m_lastCallerRead < kIdleRelease)
            m_callerRead.wait_for(lock, kIdleRelease / 4);
    }

    static constexpr int kDelays[] = {0, 300, 0, 0, 1500, 50, 0};

    SplitTransferFile m_file;
    const Lateness m_lateness;
    const std::thread::id m_caller;
    mutable std::mutex m_mutex;
    std::condition_variable m_callerRead;
    std::int64_t m_callerReached = -1;
    std::chrono::steady_clock::time_point m_lastCallerRead = std::chrono::steady_clock::now();
    int m_threadReads = 0;
    std::chrono::microseconds m_slept{0};
    std::map<std::thread::id, std::int64_t> m_nextOf; // where each thread's last transfer ended
};

} // namespace sonavik::test
