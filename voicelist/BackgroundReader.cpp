// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/BackgroundReader.h"

#include "platform/file/RemovedOnSignal.h"

#include <utility>

namespace sonavik {

BackgroundReader::BackgroundReader(std::uint32_t count, std::size_t batch, ReadBatch readBatch)
    : m_queue(count), m_batch(batch), m_readBatch(std::move(readBatch))
{
    // With every signal blocked, which the thread inherits, so that none meant
    // for the interface thread's handlers lands on it, such as the one that
    // removes the hidden file of a save under way.
    const SignalBlock blocked;
    m_thread = std::thread([this] { run(); });
}

BackgroundReader::~BackgroundReader()
{
    m_stop = true;
    m_thread.join();
}

void BackgroundReader::run()
{
    while (!m_stop) {
        const std::vector<std::uint32_t> voices = m_queue.take(m_batch);
        if (voices.empty())
            return;
        m_readBatch(voices);
    }
}

} // namespace sonavik
