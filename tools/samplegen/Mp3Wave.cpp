// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/samplegen/Mp3Wave.h"

#include "tools/samplegen/LittleEndian.h"

namespace sonavik::samplegen {

namespace {

// Builds the file from the inside out: each chunk body is a string, and a common helper puts the
// id and size before it. The finished fmt, fact and data chunks then become the body of the outer
// RIFF chunk, so its size follows from theirs. The MPEG stream itself is copied unchanged.
constexpr std::uint32_t kFormatMpegLayer3 = 0x0055;
constexpr std::uint32_t kMpegLayer3IdMpeg = 1;
// The decoder delay that encoders usually declare.
constexpr std::uint32_t kCodecDelay = 1393;

std::string chunk(const char* id, const std::string& body)
{
    std::string out = id;
    appendLittleEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out += body;
    // RIFF chunks start at even offsets. The pad byte is not counted in the size field: a 5-byte
    // body is stored with size 5 but takes 14 bytes in all.
    if (body.size() % 2 != 0)
        out += '\0';
    return out;
}

std::string formatBody(const std::string& stream, int rate, int channels, std::uint64_t frames)
{
    const auto rateValue = static_cast<std::uint32_t>(rate);
    // Average rate: 16000 bytes for 44100 frames at 22050 Hz give 8000 bytes per second. Zero
    // frames give 0 instead of a division by zero.
    const auto bytesPerSecond = static_cast<std::uint32_t>(frames == 0 ? 0 : stream.size() * rateValue / frames);
    // A Layer III frame holds 1152 samples per channel in MPEG-1, and 576 at the lower rates.
    const std::uint32_t framesPerBlock = rate >= 32000 ? 1152 : 576;
    std::string body;
    appendLittleEndian(body, kFormatMpegLayer3, 2);
    appendLittleEndian(body, static_cast<std::uint32_t>(channels), 2);
    appendLittleEndian(body, rateValue, 4);
    appendLittleEndian(body, bytesPerSecond, 4);
    appendLittleEndian(body, 1, 2); // block align
    appendLittleEndian(body, 0, 2); // bits per sample
    // Counts the five fields that follow, 2 + 4 + 2 + 2 + 2 bytes; it must change with them.
    appendLittleEndian(body, 12, 2); // extra bytes
    appendLittleEndian(body, kMpegLayer3IdMpeg, 2);
    appendLittleEndian(body, 0, 4); // flags: padding as ISO says
    // Average size of one MPEG frame, rounded down: 8000 * 576 / 22050 gives 208.
    appendLittleEndian(body, bytesPerSecond * framesPerBlock / rateValue, 2);
    appendLittleEndian(body, 1, 2); // frames per block
    appendLittleEndian(body, kCodecDelay, 2);
    return body;
}

} // namespace

std::string mp3InWave(const std::string& stream, int rate, int channels, std::uint64_t frames)
{
    std::string factBody;
    appendLittleEndian(factBody, static_cast<std::uint32_t>(frames), 4);
    const std::string riffBody = "WAVE" + chunk("fmt ", formatBody(stream, rate, channels, frames)) +
        chunk("fact", factBody) + chunk("data", stream);
    return chunk("RIFF", riffBody);
}

} // namespace sonavik::samplegen
