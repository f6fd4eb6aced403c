// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/ffmpeg/SampleConversion.h"

#include <cstdint>
#include <cstring>

namespace {

// Turns samples of an FFmpeg frame into interleaved floats. convertToFloat picks the sample type
// and its scaling from the frame's format, and convert walks the frames and channels, fetching
// each value through sampleAt. canConvert answers for the same formats, so a format added to one
// switch belongs in the other too. Values are copied out with memcpy, so a plane need not be
// aligned for its sample type.
template<typename Sample> Sample sampleAt(const std::uint8_t* data, std::size_t index)
{
    Sample value;
    std::memcpy(&value, data + index * sizeof(Sample), sizeof(Sample));
    return value;
}

template<typename Sample, typename ToFloat>
void convert(const AVFrame& frame, int first, std::size_t count, float* out, ToFloat toFloat)
{
    const auto channels = static_cast<std::size_t>(frame.ch_layout.nb_channels);
    const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame.format));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(first) + i;
        for (std::size_t c = 0; c < channels; ++c) {
            // Planar data has a plane for each channel, indexed by frame; packed data has one
            // plane with the channels interleaved. In packed stereo, frame 5 of channel 1 is at
            // index 11.
            const std::uint8_t* plane = frame.extended_data[planar ? c : 0];
            const std::size_t index = planar ? at : at * channels + c;
            out[i * channels + c] = toFloat(sampleAt<Sample>(plane, index));
        }
    }
}

} // namespace

bool canConvert(AVSampleFormat format)
{
    // Mapping to the packed format first lets one case cover both layouts.
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S64:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
        return true;
    default:
        return false;
    }
}

void convertToFloat(const AVFrame& frame, int first, std::size_t count, float* out)
{
    switch (av_get_packed_sample_fmt(static_cast<AVSampleFormat>(frame.format))) {
    case AV_SAMPLE_FMT_U8:
        // Unsigned samples rest at 128: 0 becomes -1, 128 becomes 0 and 255 just under 1.
        convert<std::uint8_t>(frame, first, count, out, [](std::uint8_t v) { return (v - 128) / 128.0F; });
        break;
    case AV_SAMPLE_FMT_S16:
        convert<std::int16_t>(frame, first, count, out, [](std::int16_t v) { return v / 32768.0F; });
        break;
    case AV_SAMPLE_FMT_S32:
        // Divided as double, which holds every 32-bit value exactly, so rounding happens once, in
        // the cast.
        convert<std::int32_t>(frame, first, count, out,
                              [](std::int32_t v) { return static_cast<float>(v / 2147483648.0); });
        break;
    case AV_SAMPLE_FMT_S64:
        convert<std::int64_t>(frame, first, count, out, [](std::int64_t v) {
            return static_cast<float>(static_cast<double>(v) / 9223372036854775808.0);
        });
        break;
    case AV_SAMPLE_FMT_FLT:
        convert<float>(frame, first, count, out, [](float v) { return v; });
        break;
    case AV_SAMPLE_FMT_DBL:
        convert<double>(frame, first, count, out, [](double v) { return static_cast<float>(v); });
        break;
    // Leaves `out` unwritten, so callers ask canConvert first.
    default:
        break;
    }
}
