// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voicelist/DetailsQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace sonavik {

// Reads the details of every voice of a set on a thread of its own, `batch`
// voices at a time, in the order of its DetailsQueue: `readBatch` runs on that
// thread with the voices of each batch until every voice has been handed out
// or the reader is destroyed. The thread blocks every signal. The destructor
// waits for the batch that runs.
class BackgroundReader {
public:
    using ReadBatch = std::function<void(const std::vector<std::uint32_t>& voices)>;

    BackgroundReader(std::uint32_t count, std::size_t batch, ReadBatch readBatch);
    ~BackgroundReader();
    BackgroundReader(const BackgroundReader&) = delete;
    BackgroundReader& operator=(const BackgroundReader&) = delete;

    // Reads these voices next (see DetailsQueue::prefer). Any thread.
    void prefer(std::vector<std::uint32_t> voices) { m_queue.prefer(std::move(voices)); }
    // Whether every voice has been handed to readBatch.
    bool isDone() const { return m_queue.remaining() == 0; }

private:
    void run();

    DetailsQueue m_queue;
    const std::size_t m_batch;
    const ReadBatch m_readBatch;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sonavik
