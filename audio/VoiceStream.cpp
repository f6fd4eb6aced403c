// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoiceStream.h"

#include "platform/file/RemovedOnSignal.h"

#include <algorithm>

namespace sonavik {

namespace {

// About half a second ahead; never less than two of the largest device
// buffers, never more than 8 MiB of samples whatever the channel count.
constexpr std::size_t kMinRingFrames = 8192;
constexpr std::size_t kMaxRingSamples = std::size_t{1} << 21;
// The most the reader decodes before it hands the frames over.
constexpr std::size_t kChunkFrames = 4096;

std::size_t ringFrames(int rate, int channels)
{
    const std::size_t wanted = std::max(static_cast<std::size_t>(rate) / 2, kMinRingFrames);
    return std::max<std::size_t>(1, std::min(wanted, kMaxRingSamples / static_cast<std::size_t>(channels)));
}

} // namespace

VoiceStream::VoiceStream(std::unique_ptr<WaveDecoder> decoder)
    : m_decoder(std::move(decoder)), m_capacity(ringFrames(m_decoder->rate(), m_decoder->channels()))
{
    m_ring.resize(m_capacity * static_cast<std::size_t>(channels()));
    startReader();
}

VoiceStream::~VoiceStream()
{
    stopReader();
}

void VoiceStream::render(float* out, std::size_t count)
{
    const auto width = static_cast<std::size_t>(channels());
    const std::uint64_t consumed = m_consumed.load(std::memory_order_relaxed);
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, written - consumed));
    const std::size_t at = static_cast<std::size_t>(consumed % m_capacity);
    const std::size_t first = std::min(taken, m_capacity - at);
    std::copy_n(m_ring.data() + at * width, first * width, out);
    std::copy_n(m_ring.data(), (taken - first) * width, out + first * width);
    std::fill(out + taken * width, out + count * width, 0.0F);
    if (taken == 0)
        return;
    m_consumed.store(consumed + taken, std::memory_order_release);
    signalChange();
}

void VoiceStream::renderWhenReady(float* out, std::size_t count)
{
    const auto width = static_cast<std::size_t>(channels());
    while (count > 0) {
        const std::size_t piece = std::min(count, m_capacity);
        waitForFrames(piece);
        render(out, piece);
        out += piece * width;
        count -= piece;
    }
    // Settled: either the next frame is there or the end is known, whatever the reader's pace.
    waitForFrames(1);
}

bool VoiceStream::atEnd() const
{
    // The reader publishes its last frames before it says it is done.
    return m_decoderDone.load(std::memory_order_acquire) &&
        framesConsumed() >= m_written.load(std::memory_order_acquire);
}

void VoiceStream::rewind()
{
    stopReader();
    m_written.store(0);
    m_consumed.store(0);
    m_decoderDone.store(false);
    // A decoder that cannot go back ends the voice at once.
    if (!m_decoder->rewind())
        m_decoderDone.store(true);
    startReader();
}

void VoiceStream::seek(std::uint64_t frame)
{
    stopReader();
    const std::uint64_t target = std::min(frame, frames());
    m_written.store(target);
    m_consumed.store(target);
    m_decoderDone.store(target == frames());
    m_seekTarget = target;
    startReader();
}

void VoiceStream::startReader()
{
    m_stopping.store(false);
    // Started with every signal blocked, as the sound system's threads are, so
    // that a signal lands on a thread that handles it.
    const SignalBlock blocked;
    m_reader = std::thread([this] { readAhead(); });
}

void VoiceStream::stopReader()
{
    m_stopping.store(true);
    signalChange();
    if (m_reader.joinable())
        m_reader.join();
}

void VoiceStream::readAhead()
{
    const auto width = static_cast<std::size_t>(channels());
    if (m_seekTarget && !m_decoderDone.load(std::memory_order_relaxed) && !m_decoder->seek(*m_seekTarget))
        m_decoderDone.store(true, std::memory_order_release);
    m_seekTarget.reset();
    signalChange();
    while (!m_decoderDone.load(std::memory_order_relaxed)) {
        const std::uint32_t seen = m_changes.load(std::memory_order_acquire);
        if (m_stopping.load())
            return;
        const std::uint64_t written = m_written.load(std::memory_order_relaxed);
        const std::size_t room = m_capacity - framesBuffered();
        if (room == 0) {
            m_changes.wait(seen);
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(written % m_capacity);
        const std::size_t wanted = std::min({room, m_capacity - at, kChunkFrames});
        const std::size_t got = m_decoder->read(m_ring.data() + at * width, wanted);
        m_written.store(written + got, std::memory_order_release);
        if (got == 0 || written + got == frames())
            m_decoderDone.store(true, std::memory_order_release);
        signalChange();
    }
}

void VoiceStream::waitForFrames(std::size_t count) const
{
    for (;;) {
        const std::uint32_t seen = m_changes.load(std::memory_order_acquire);
        if (framesBuffered() >= count || m_decoderDone.load(std::memory_order_acquire))
            return;
        m_changes.wait(seen);
    }
}

std::size_t VoiceStream::framesBuffered() const
{
    return static_cast<std::size_t>(m_written.load(std::memory_order_acquire) - framesConsumed());
}

void VoiceStream::signalChange()
{
    m_changes.fetch_add(1, std::memory_order_release);
    m_changes.notify_all();
}

} // namespace sonavik
