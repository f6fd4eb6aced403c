// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/audio/ManualClock.h"

#include "audio/VoiceStream.h"

namespace sonavik {

// Plays a stream by hand: open attaches it, start lets it run, and advance then pulls frames from
// it into the record of played samples. Each request is recorded before it is acted on, so a
// refused open shows up too. A refusal is used up by one open and leaves an earlier stream
// attached and running as it was.
Result<void, PlayRefusal> ManualClock::open(VoiceStream& stream)
{
    m_requests.push_back("open " + std::to_string(stream.rate()) + " " + std::to_string(stream.channels()));
    if (m_refusal) {
        PlayRefusal refusal(RefusalReason::DeviceRefused, 0, *m_refusal);
        m_refusal.reset();
        return refusal;
    }
    m_stream = &stream;
    m_running = false;
    return {};
}

void ManualClock::start()
{
    m_requests.emplace_back("start");
    m_running = true;
}

void ManualClock::pause()
{
    m_requests.emplace_back("pause");
    m_running = false;
}

void ManualClock::close()
{
    m_requests.emplace_back("close");
    m_stream = nullptr;
    m_running = false;
}

void ManualClock::advance(std::size_t frames)
{
    if (m_stream == nullptr || !m_running)
        return;
    // The resize can move the buffer, so the old end is kept as an index and turned into a pointer
    // only afterwards. With 2 channels, 3 frames add 6 samples.
    const std::size_t filled = m_played.size();
    m_played.resize(filled + frames * static_cast<std::size_t>(m_stream->channels()));
    m_stream->renderWhenReady(m_played.data() + filled, frames);
    for (std::size_t i = filled; i < m_played.size(); ++i)
        m_played[i] *= m_volume;
}

} // namespace sonavik
