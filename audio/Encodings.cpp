// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/Encodings.h"

#include <algorithm>
#include <iterator>

namespace sonavik {

namespace {

using enum DecoderRoute;

// Every encoding the player opens. What FFmpeg decodes is open only as far as
// this list goes: its decoders are a large surface for untrusted bytes.
constexpr Encoding kEncodings[] = {
    {0x0001, "PCM", Sndfile},
    {0x0002, "MS ADPCM", Sndfile},
    {0x0003, "IEEE float", Sndfile},
    {0x0006, "A-law", Sndfile},
    {0x0007, "mu-law", Sndfile},
    {0x000A, "WMA Voice", Ffmpeg},
    {0x0010, "OKI ADPCM", Ffmpeg},
    {0x0011, "IMA ADPCM", Sndfile},
    {0x0017, "Dialogic ADPCM", Ffmpeg},
    {0x0020, "Yamaha ADPCM", Ffmpeg},
    {0x0022, "TrueSpeech", Ffmpeg},
    {0x0031, "GSM 6.10", Sndfile},
    {0x0040, "G.721 ADPCM", Ffmpeg},
    {0x0042, "G.723.1", Ffmpeg},
    {0x0045, "G.726 ADPCM", Ffmpeg},
    {0x0050, "MPEG", Mpeg},
    {0x0055, "MPEG Layer III", Mpeg},
    {0x0057, "AMR-NB", Ffmpeg},
    {0x0058, "AMR-WB", Ffmpeg},
    {0x0061, "Duck DK4 ADPCM", Ffmpeg},
    {0x0062, "Duck DK3 ADPCM", Ffmpeg},
    {0x0069, "Xbox IMA ADPCM", Ffmpeg},
    {0x0083, "G.729", Ffmpeg},
    {0x00FF, "AAC (raw)", None},
    {0x0160, "WMA 1", Ffmpeg},
    {0x0161, "WMA 2", Ffmpeg},
    {0x0162, "WMA Pro", Ffmpeg},
    {0x0163, "WMA Lossless", Ffmpeg},
    {0x0165, "XMA", Ffmpeg},
    {0x0166, "XMA2", Ffmpeg},
    {0x0200, "Creative ADPCM", Ffmpeg},
    {0x0270, "ATRAC3", Ffmpeg},
    {0x028F, "G.722", Ffmpeg},
    {0x1600, "AAC (ADTS)", Ffmpeg},
    {0x1610, "AAC (ADTS)", Ffmpeg},
    {0x2000, "AC-3", Ffmpeg},
    {0x2001, "DTS", Ffmpeg},
    {0x3040, "Wwise Opus", None},
    {0x3041, "Wwise Opus", None},
    {0x4143, "AAC", Ffmpeg},
    {0x5346, "SWF ADPCM", Ffmpeg},
    {0x706D, "AAC", Ffmpeg},
    {0xF1AC, "FLAC", Ffmpeg},
    {0xFFFE, "Extensible", None},
    {0xFFFF, "Wwise Vorbis", None},
};

// Each Guid here is matched as a whole, its sixteen bytes in array order, so a caller has to fill
// its own Guid in this same order for a lookup to succeed.
constexpr Guid kAtrac3Plus = {0xBF, 0xAA, 0x23, 0xE9, 0x58, 0xCB, 0x71, 0x44,
                              0xA1, 0x19, 0xFF, 0xFA, 0x01, 0xE4, 0xCE, 0x62};
constexpr Guid kAtrac9 = {0xD2, 0x42, 0xE1, 0x47, 0xBA, 0x36, 0x8D, 0x4D,
                          0x88, 0xFC, 0x61, 0x65, 0x4F, 0x8C, 0x83, 0x6C};
constexpr Guid kEac3 = {0xAF, 0x87, 0xFB, 0xA7, 0x02, 0x2D, 0xFB, 0x42, 0xA4, 0xD4, 0x05, 0xCD, 0x93, 0x84, 0x3B, 0xDD};
constexpr Guid kDfpwm = {0x3A, 0xC1, 0xFA, 0x38, 0x81, 0x1D, 0x43, 0x61,
                         0xA4, 0x0D, 0xCE, 0x53, 0xCA, 0x60, 0x7C, 0xD1};

// Pairs a sub-format with its name by pointer; both point at constants of static storage, so a row
// can't outlive what it refers to.
struct GuidName {
    const Guid* guid;
    const char* name;
};
// The single list behind isFfmpegGuid() and guidName(). Another sub-format needs its constant
// above and a row here, and both functions then accept it. Every name must be non-null, because
// isFfmpegGuid() reads null as "not known".
constexpr GuidName kGuidNames[] = {
    {&kAtrac3Plus, "ATRAC3plus"},
    {&kAtrac9, "ATRAC9"},
    {&kEac3, "E-AC-3"},
    {&kDfpwm, "DFPWM"},
};

} // namespace

// Searches the table from the top and returns a copy of the first match: 0x0055 gives "MPEG Layer
// III" with Mpeg. A tag without a row, such as 0x1234, comes back as {0x1234, nullptr, None}. A
// route of None alone doesn't mean an unknown tag, since 0x00FF has a name and no decoder; only
// the null name tells the two apart.
Encoding findEncoding(std::uint16_t format)
{
    const auto* found = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                     [&](const Encoding& encoding) { return encoding.format == format; });
    // The end pointer refers to no row, so it is tested before anything is dereferenced.
    return found == std::end(kEncodings) ? Encoding{format, nullptr, None} : *found;
}

bool isFfmpegGuid(const Guid& subFormat)
{
    return guidName(subFormat) != nullptr;
}

// The result points at a string literal, so it stays valid for the whole run and nobody frees it.
const char* guidName(const Guid& subFormat)
{
    for (const GuidName& known : kGuidNames) {
        // Compares the bytes, not the addresses: the caller's Guid is a different object from the
        // constant.
        if (*known.guid == subFormat)
            return known.name;
    }
    return nullptr;
}

} // namespace sonavik
