// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/PlayRefusal.h"

#include "audio/Encodings.h"

#include <cstdio>
#include <string>

namespace sonavik {

namespace {

// Words a PlayRefusal as an English message. englishText chooses the sentence by the reason and
// fills it from the refusal's detail, format tag or frame counts, so whoever makes the refusal
// must set the fields its reason uses. Encodings are named through findEncoding, with the tag in
// hexadecimal where there is no name. An optional detail follows in parentheses and is left out
// when empty.
std::string withDetail(std::string text, const std::string& detail)
{
    return detail.empty() ? text : text + " (" + detail + ")";
}

std::string tagText(std::uint16_t format)
{
    // The pattern's own size, with its closing null, is enough: a 16-bit tag has at most four
    // hexadecimal digits, and shorter ones are padded with zeros.
    char text[sizeof "format 0xFFFF"];
    std::snprintf(text, sizeof text, "format 0x%04X", format);
    return text;
}

} // namespace

std::string formatName(std::uint16_t format)
{
    const char* name = findEncoding(format).name;
    return name ? name : tagText(format);
}

std::string encodingText(std::uint16_t format)
{
    const char* name = findEncoding(format).name;
    return name ? std::string(name) + " (" + tagText(format) + ")" : tagText(format);
}

std::string englishText(const PlayRefusal& refusal)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // reason added without a text.
    switch (refusal.reason) {
    case RefusalReason::CannotOpenFile:
        // The detail ends the sentence without parentheses here; the constructor that takes a
        // FileError fills it from the error's reason.
        return "Cannot open the voice's file: " + refusal.detail;
    case RefusalReason::CannotRead:
        return "The voice cannot be read: " + refusal.detail;
    case RefusalReason::NotRiffWave:
        return "Not a RIFF WAVE file";
    case RefusalReason::BigEndian:
        return "Big-endian (RIFX) voices play only as PCM, IEEE float, A-law or mu-law: " +
            encodingText(refusal.format) + " is not supported";
    case RefusalReason::FmtTooShort:
        return "The voice's fmt chunk is too short";
    case RefusalReason::FmtCutShort:
        return "The voice's fmt chunk is cut short";
    case RefusalReason::NoFmtChunk:
        return "The voice's wave header has no fmt chunk";
    case RefusalReason::NoDataChunk:
        return "The voice's wave header has no data chunk";
    case RefusalReason::NoChannels:
        return "The voice's wave format has no channels";
    case RefusalReason::RateZero:
        return "The voice's sample rate is 0";
    case RefusalReason::TooLong:
        return "The voice is too long to be timed in milliseconds";
    case RefusalReason::NoDecoder:
        return withDetail("Sonavik cannot play this encoding: " + encodingText(refusal.format) + " has no decoder",
                          refusal.detail);
    case RefusalReason::NotSupported:
        // The detail names a layout of the tag's that the tag's name does not.
        return (refusal.detail.empty() ? formatName(refusal.format) : refusal.detail) + " is not supported";
    case RefusalReason::Undecodable:
        return withDetail("The voice's " + formatName(refusal.format) + " data cannot be decoded", refusal.detail);
    case RefusalReason::NoFfmpegModule:
        return withDetail("The voice's encoding, " + encodingText(refusal.format) +
                              ", needs Sonavik's FFmpeg module, which is missing: install sonavik-ffmpeg",
                          refusal.detail);
    case RefusalReason::NoFfmpegLibraries:
        return withDetail("The voice's encoding, " + encodingText(refusal.format) +
                              ", needs FFmpeg's libraries, which are missing: install the packages " + kFfmpegPackages,
                          refusal.detail);
    case RefusalReason::NotHeld:
        return "The player holds no voice";
    case RefusalReason::NoSoundSystem:
        // The std::string is needed because the literal and kSdlPackage are both character arrays,
        // which + cannot join.
        return withDetail(std::string("Playing needs SDL2, which cannot be loaded: install the package ") + kSdlPackage,
                          refusal.detail);
    case RefusalReason::DeviceRefused:
        // The sound system's words stand alone as the message, so a fixed sentence takes their
        // place when it gave none.
        return refusal.detail.empty() ? "The sound device cannot be opened and gives no reason" : refusal.detail;
    case RefusalReason::DecodeStoppedShort:
        // Neither constructor sets these two counts: they must be assigned after the refusal is
        // made, or the text says frame 0 of 0.
        return "the voice cannot be decoded past frame " + std::to_string(refusal.decodedFrames) + " of " +
            std::to_string(refusal.statedFrames);
    case RefusalReason::CannotEncode:
        return "libsndfile cannot write it: " + refusal.detail;
    case RefusalReason::AdpcmBits:
        // For the MS ADPCM reasons the detail must be the bare number, as the sentence continues
        // around it: "8" gives "gives 8 bits per sample".
        return "The voice's MS ADPCM header gives " + refusal.detail + " bits per sample; MS ADPCM has 4";
    case RefusalReason::AdpcmChannels:
        return "The voice's MS ADPCM header gives " + refusal.detail + " channels; MS ADPCM holds 1 or 2";
    case RefusalReason::AdpcmBlockTooShort:
        // At 7 bytes per channel, a stereo block needs 14 bytes for its header alone.
        return "The voice's MS ADPCM blocks of " + refusal.detail +
            " bytes are shorter than their headers, 7 bytes per channel";
    case RefusalReason::AdpcmSamplesPerBlock:
        return "The voice's MS ADPCM header gives " + refusal.detail +
            " samples per block, which its block size does not hold";
    case RefusalReason::TooManyChannels:
        // A detail of "10" reads "at most 8 channels; the voice has 10".
        return "Sonavik plays at most " + std::to_string(kMostPlayedChannels) + " channels; the voice has " +
            refusal.detail;
    }
    // Each named reason returns above, so this answers only a value outside the enum.
    return "The voice cannot be played";
}

} // namespace sonavik
