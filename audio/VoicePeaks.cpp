// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoicePeaks.h"

#include "audio/WaveDecoder.h"

#include <algorithm>

namespace sonavik {

namespace {

// Frames decoded at a time; the buffer never exceeds kChunkSamples whatever the channel count.
constexpr std::size_t kChunkFrames = 8192;
constexpr std::size_t kChunkSamples = std::size_t{1} << 16;
// Columns between two calls of the progress callback.
constexpr std::size_t kColumnsPerCall = 64;

// Builds the columns one stretch of frames after another as chunks come in.
class ColumnBuilder {
public:
    ColumnBuilder(std::uint64_t frames, std::size_t columns, std::size_t width)
        : m_frames(frames), m_width(width), m_columns(columns)
    {
        m_done.reserve(columns);
    }

    // Takes `count` decoded frames; says whether a call of progress is due.
    bool take(const float* samples, std::size_t count)
    {
        const std::size_t before = m_done.size();
        while (count > 0) {
            const std::uint64_t end = columnEnd();
            const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(count, end - m_frame));
            widen(samples, part * m_width);
            samples += part * m_width;
            count -= part;
            m_frame += part;
            if (m_frame == end)
                closeColumn();
        }
        return m_done.size() / kColumnsPerCall != before / kColumnsPerCall;
    }

    // A column that the data stopped in counts with what it got.
    void closePartial()
    {
        if (m_started)
            closeColumn();
    }

    const std::vector<PeakColumn>& done() const { return m_done; }

private:
    std::uint64_t columnEnd() const { return (m_done.size() + 1) * m_frames / m_columns; }

    void widen(const float* samples, std::size_t count)
    {
        if (count == 0)
            return;
        float low = m_started ? m_open.low : samples[0];
        float high = m_started ? m_open.high : samples[0];
        for (std::size_t i = 0; i < count; ++i) {
            low = std::min(low, samples[i]);
            high = std::max(high, samples[i]);
        }
        m_open = {low, high};
        m_started = true;
    }

    void closeColumn()
    {
        m_done.push_back(m_open);
        m_open = {};
        m_started = false;
    }

    std::uint64_t m_frames;
    std::size_t m_width;
    std::size_t m_columns;
    std::uint64_t m_frame = 0;
    PeakColumn m_open;
    bool m_started = false;
    std::vector<PeakColumn> m_done;
};

} // namespace

std::size_t peakColumnsOf(std::uint64_t frames)
{
    return static_cast<std::size_t>(std::min<std::uint64_t>(frames, kPeakColumns));
}

PeaksEnd readPeaks(WaveDecoder& decoder, const PeaksProgress& progress)
{
    const auto width = static_cast<std::size_t>(decoder.channels());
    const std::size_t chunk = std::max<std::size_t>(1, std::min(kChunkFrames, kChunkSamples / width));
    std::vector<float> samples(chunk * width);
    ColumnBuilder columns(decoder.frames(), peakColumnsOf(decoder.frames()), width);
    std::uint64_t left = decoder.frames();
    while (left > 0) {
        const std::size_t got = decoder.read(samples.data(), chunk);
        if (got == 0) {
            columns.closePartial();
            progress(columns.done());
            return PeaksEnd::DataEnded;
        }
        left -= got;
        if (columns.take(samples.data(), got) && left > 0 && !progress(columns.done()))
            return PeaksEnd::Cancelled;
    }
    progress(columns.done());
    return PeaksEnd::Complete;
}

} // namespace sonavik
