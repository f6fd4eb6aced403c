// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace sonavik {

// Why the player cannot open a voice, as a value that each front end tells in
// its own language.
enum class RefusalReason {
    CannotOpenFile, // detail: the file layer's reason
    CannotRead, // detail: the file layer's reason
    NotRiffWave,
    BigEndian,
    FmtTooShort,
    FmtCutShort,
    NoFmtChunk,
    NoDataChunk,
    NoChannels,
    RateZero,
    TooLong,
    NoDecoder, // no decoder of this program plays the encoding
    NotSupported, // an encoding known by name that this program does not decode
    Undecodable, // detail: the decoder's last word, if any
    NoFfmpegModule, // detail: the loader's reason
    NoFfmpegLibraries, // detail: the loader's reason
    NotHeld, // an operation that needs a held file while the player holds none
    NoSoundSystem, // SDL2 cannot be loaded; detail: the loader's reason
    DeviceRefused, // detail: the sound system's words, empty when it gives none
    DecodeStoppedShort, // the decoder ended well before the length the header states
    CannotEncode, // detail: libsndfile's words for why it cannot write the decoded voice
    TooManyChannels, // detail: the voice's channel count
    // MS ADPCM's header faults; detail: the number at fault
    AdpcmBits,
    AdpcmChannels,
    AdpcmBlockTooShort,
    AdpcmSamplesPerBlock,
};

// The most channels the sound device plays: SDL 2 opens no more.
inline constexpr int kMostPlayedChannels = 8;

struct PlayRefusal {
    explicit PlayRefusal(RefusalReason why, std::uint16_t tag = 0, std::string words = {})
        : reason(why), format(tag), detail(std::move(words))
    {
    }
    // A voice whose file failed (CannotOpenFile, CannotRead): the detail is the file layer's reason.
    PlayRefusal(RefusalReason why, const FileError& error) : reason(why), detail(error.reason()), fileError(error) {}

    RefusalReason reason;
    // The voice's format tag; 0 while the header has not been read.
    std::uint16_t format = 0;
    std::string detail;
    // The file's failure behind the detail, for texts in other languages.
    std::optional<FileError> fileError;
    // Where a decode stopped short (DecodeStoppedShort): the frames it gave and those the header states.
    std::uint64_t decodedFrames = 0;
    std::uint64_t statedFrames = 0;
};

// The Debian packages that hold FFmpeg's decoding libraries.
inline constexpr char kFfmpegPackages[] = "libavcodec59 libavformat59";

// The Debian package that holds SDL2, which playing loads.
inline constexpr char kSdlPackage[] = "libsdl2-2.0-0";

// The refusal in English: "No decoder can play this encoding: ATRAC3 (format 0x0270)".
std::string englishText(const PlayRefusal& refusal);

// The encoding's common name ("MS ADPCM"), or "format 0x0031" for one without.
std::string formatName(std::uint16_t format);

// The encoding's common name with its tag, "ATRAC3 (format 0x0270)", or
// "format 0x1234" for a tag without a name.
std::string encodingText(std::uint16_t format);

} // namespace sonavik
