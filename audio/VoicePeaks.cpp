// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/VoicePeaks.h"

#include "audio/WaveDecoder.h"

#include <algorithm>
#include <array>

namespace sonavik {

namespace {

// Frames decoded at a time: few enough that the samples are still in the
// nearest cache when their peaks are taken, whatever the channel count.
constexpr std::size_t kChunkFrames = 2048;
constexpr std::size_t kChunkSamples = 4096;
// Columns between two calls of the progress callback.
constexpr std::size_t kColumnsPerCall = 64;
constexpr std::size_t kLanes = 16;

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
    // Whether the frames delivered reach into the last column, as those of a
    // decoder that delivers a few frames fewer than it declares.
    bool inLastColumn() const { return m_done.size() + 1 >= m_columns; }

private:
    std::uint64_t columnEnd() const { return (m_done.size() + 1) * m_frames / m_columns; }

    void widen(const float* samples, std::size_t count)
    {
        if (count == 0)
            return;
        if (!m_started)
            m_open = {samples[0], samples[0]};
        m_started = true;
        // Lanes of their own, which the compiler turns into vector instructions.
        std::array<float, kLanes> low;
        std::array<float, kLanes> high;
        low.fill(m_open.low);
        high.fill(m_open.high);
        std::size_t i = 0;
        for (; i + kLanes <= count; i += kLanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                low[lane] = std::min(low[lane], samples[i + lane]);
                high[lane] = std::max(high[lane], samples[i + lane]);
            }
        }
        for (; i < count; ++i) {
            low[0] = std::min(low[0], samples[i]);
            high[0] = std::max(high[0], samples[i]);
        }
        m_open = {*std::min_element(low.begin(), low.end()), *std::max_element(high.begin(), high.end())};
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
            const bool nearlyAll = columns.inLastColumn();
            columns.closePartial();
            progress(columns.done());
            return nearlyAll ? PeaksEnd::Complete : PeaksEnd::DataEnded;
        }
        left -= got;
        if (columns.take(samples.data(), got) && left > 0 && !progress(columns.done()))
            return PeaksEnd::Cancelled;
    }
    progress(columns.done());
    return PeaksEnd::Complete;
}

} // namespace sonavik
