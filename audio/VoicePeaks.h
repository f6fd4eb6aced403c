// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sonavik {

class WaveDecoder;

// The lowest and highest sample of one stretch of a voice, over all its channels.
struct PeakColumn {
    float low = 0.0F;
    float high = 0.0F;
    friend bool operator==(const PeakColumn&, const PeakColumn&) = default;
};

// How many stretches a voice's peaks take, whatever its length: enough for a
// wide window's every pixel, few enough to keep for many voices.
inline constexpr std::size_t kPeakColumns = 2048;

// The columns of a voice of `frames` frames: kPeakColumns, or one a frame for a shorter voice.
std::size_t peakColumnsOf(std::uint64_t frames);

// How a reading of peaks ended.
enum class PeaksEnd {
    Complete, // every column is there
    DataEnded, // the decoder delivered no more frames short of the last column: damaged or cut data
    Cancelled, // the progress callback asked to stop
};

// Called now and then with the columns done so far, in order; false stops the reading.
using PeaksProgress = std::function<bool(const std::vector<PeakColumn>& done)>;

// Decodes the voice `decoder` holds from its first frame to frames(), a chunk
// at a time in bounded memory, into peakColumnsOf(frames()) columns, each of an
// equal stretch of frames. The last call of `progress` holds every column
// that is done, the one a failing decode ends in among them. A decode that
// ends in the last column is complete: decoders of frames may deliver a few
// fewer than their voice declares.
PeaksEnd readPeaks(WaveDecoder& decoder, const PeaksProgress& progress);

} // namespace sonavik
