// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <cstddef>

// Whether convertToFloat() takes frames of this sample format.
bool canConvert(AVSampleFormat format);

// Writes `count` frames of `frame` from frame `first` on into `out` as
// interleaved floats in [-1, 1], from packed or planar samples alike.
void convertToFloat(const AVFrame& frame, int first, std::size_t count, float* out);
