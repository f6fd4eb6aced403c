// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace sonavik {

// The decoder that plays an encoding.
enum class DecoderRoute {
    Sndfile, // libsndfile; what it refuses of WAVE_FORMAT_EXTENSIBLE and of 64-bit samples goes on to FFmpeg
    Mpeg, // libmpg123
    Ffmpeg, // the FFmpeg module
    None,
};

// Names are 14 characters at most, for the columns of a listing.
struct Encoding {
    std::uint16_t format;
    const char* name;
    DecoderRoute route;
};

// The encoding of a format tag; a route of None and no name for a tag not known.
Encoding findEncoding(std::uint16_t format);

using Guid = std::array<std::uint8_t, 16>;

// WAVE_FORMAT_EXTENSIBLE's sub-formats that stand for no format tag, which
// FFmpeg decodes: ATRAC3plus, ATRAC9, E-AC-3 and DFPWM.
bool isFfmpegGuid(const Guid& subFormat);

// The name of such a sub-format ("E-AC-3"); null for any other.
const char* guidName(const Guid& subFormat);

} // namespace sonavik
