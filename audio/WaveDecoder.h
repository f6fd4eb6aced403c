// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonavik {

class VoiceBytes;

// The samples of one open wave file, a chunk at a time, as interleaved 32-bit
// floats. frames() is the length the file declares: its fact chunk where a
// compressed encoding has one, otherwise what its data chunk holds. A decoder
// may deliver fewer frames (damaged data), never more. Used by one thread at a time.
class WaveDecoder {
public:
    WaveDecoder(const WaveDecoder&) = delete;
    WaveDecoder& operator=(const WaveDecoder&) = delete;
    virtual ~WaveDecoder() = default;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    std::uint64_t frames() const { return m_frames; }

    // Decodes up to `count` frames into `out`; 0 at the end of the data, at
    // frames() since the start, or on an error of the data.
    std::size_t read(float* out, std::size_t count);
    // The same as 32-bit integers, full scale at 2^31: libsndfile hands PCM
    // of up to 32 bits over as it is stored, the others are the floats scaled
    // and rounded, which keeps samples of up to 24 bits exact.
    std::size_t readInts(std::int32_t* out, std::size_t count);
    // Back to the first frame; false when the decoder cannot go there.
    bool rewind();
    // Goes to `frame`, from where read() then decodes: that very frame for
    // PCM, IEEE float, A-law, mu-law, the ADPCM families and GSM 6.10, whose
    // block is decoded from its start and the frames before `frame` dropped;
    // within one codec frame of it for MPEG and FFmpeg's other codecs, which
    // land on a frame boundary the stream's timestamps tell. `frame` at or past
    // frames() ends the voice. False when the decoder cannot go there, which
    // ends it too. Frame 0 is rewind().
    bool seek(std::uint64_t frame);

protected:
    WaveDecoder(int rate, int channels, std::uint64_t frames) : m_rate(rate), m_channels(channels), m_frames(frames) {}

    // Goes to `frame` (0 < frame < frames()) from `from`, the frame read() is at.
    // By default decodes forward, from the start when `frame` lies behind, and
    // drops what it decoded: exact, and as slow as decoding the way there.
    virtual bool seekToFrame(std::uint64_t frame, std::uint64_t from);

private:
    // What the encoding's decoder does for read(), rewind() and seek().
    virtual std::size_t decode(float* out, std::size_t count) = 0;
    virtual bool seekToStart() = 0;
    virtual std::size_t decodeInts(std::int32_t* out, std::size_t count);
    std::size_t counted(std::size_t got);
    std::size_t framesLeft(std::size_t count) const;
    bool skipFrames(std::uint64_t count);

    int m_rate;
    int m_channels;
    std::uint64_t m_frames;
    std::uint64_t m_delivered = 0;
    // What decodeInts() converts, a chunk at a time.
    std::vector<float> m_floats;
};

// An open decoder, or why the voice cannot be played.
using DecoderResult = Result<std::unique_ptr<WaveDecoder>, PlayRefusal>;

// Reads the voice's header and opens the decoder of its encoding: libsndfile
// for PCM of 8 to 32 bits, IEEE float of 32 and 64 bits, A-law, mu-law, IMA
// ADPCM, MS ADPCM and GSM 6.10; libmpg123 for MPEG Layer I, II and III; the
// FFmpeg module for the other encodings of its allow-list, and for what
// libsndfile refuses of WAVE_FORMAT_EXTENSIBLE and of 64-bit samples. The
// header check and the decoder read the same open file. Refuses anything it
// cannot play. Prints nothing. `bytes` are read in place while the decoder lives.
DecoderResult openWaveDecoder(std::unique_ptr<VoiceBytes> bytes);

// The same for the whole file at `path`.
DecoderResult openWaveDecoder(const std::string& path);

struct WaveHeader;

// The frames a decoder that openWaveDecoder() opens would declare, known from
// the header alone: for a canonical header (not extensible) of PCM, IEEE
// float, A-law or mu-law, whose decoder is sure to open and holds whole frames
// of blockAlign bytes. Nothing for any other header, which only opening a
// decoder can tell.
std::optional<std::uint64_t> framesOfPlainHeader(const WaveHeader& header);

} // namespace sonavik
