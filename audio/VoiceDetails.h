// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "platform/file/FileError.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sonavik {

class VoiceBytes;

// What a voice is, as its header says and as the player sees it. A field the
// header does not give, or that does not apply to the encoding, is empty.
struct VoiceDetails {
    // The fmt chunk's format tag; for WAVE_FORMAT_EXTENSIBLE the sub-format's.
    std::optional<std::uint16_t> formatTag;
    // The encoding's name ("PCM", "MS ADPCM", "format 0x0161"); empty with formatTag.
    std::string codec;
    std::optional<std::uint32_t> sampleRate;
    std::optional<std::uint16_t> channels;
    // Empty where the fmt chunk gives 0, as for MPEG.
    std::optional<std::uint16_t> bitsPerSample;
    // The player's length for a playable voice, which may differ from the
    // header's; otherwise the fact chunk's count or what the data chunk holds.
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    // Whether the player opens it; when not, `error` says why in the player's words.
    bool playable = false;
    std::string error;
    // The player's refusal behind `error`, for texts in other languages.
    std::optional<PlayRefusal> refusal;
    // The set's failure behind `error` when the voice could not be read at all.
    std::optional<FileError> fileError;
};

// Reads the header of the wave file in `bytes` in place and opens it as the
// player does, without any copy. Bad or unreadable bytes give a result that is
// not playable, with the reason; nothing is thrown for them, nothing printed.
VoiceDetails readVoiceDetails(VoiceBytes& bytes);

} // namespace sonavik
