// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/samplegen/WaveEncoder.h"

#include "tools/samplegen/MemorySoundFile.h"
#include "tools/samplegen/Mp3Wave.h"

#include <stdexcept>

namespace sonavik::samplegen {

namespace {

// Turns float samples into the bytes of a WAVE file. The codec is first mapped to a libsndfile
// format, and libsndfile then encodes into a memory buffer. The result is returned as it is,
// except for MP3, whose bare stream is wrapped in a WAVE header afterwards. Failures to open or to
// write everything surface as exceptions, so no partial file is returned.
int sndfileFormat(Codec codec)
{
    // With no default label, compilers can warn when a new enumerator is not mapped; the throw
    // after the switch handles values outside the enum.
    switch (codec) {
    case Codec::PcmU8:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case Codec::Pcm16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case Codec::Pcm24:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    case Codec::Pcm32:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_32;
    case Codec::Float:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case Codec::ALaw:
        return SF_FORMAT_WAV | SF_FORMAT_ALAW;
    case Codec::MuLaw:
        return SF_FORMAT_WAV | SF_FORMAT_ULAW;
    case Codec::ImaAdpcm:
        return SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    case Codec::MsAdpcm:
        return SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM;
    case Codec::Gsm610:
        return SF_FORMAT_WAV | SF_FORMAT_GSM610;
    case Codec::Mp3:
        // This is not a WAV container, which is why encodeWave wraps the result.
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case Codec::Extensible:
        // Holds the same 16-bit samples as Pcm16; the difference lies in the header.
        return SF_FORMAT_WAVEX | SF_FORMAT_PCM_16;
    case Codec::G721Adpcm:
        return SF_FORMAT_WAV | SF_FORMAT_G721_32;
    }
    throw std::logic_error("unknown codec");
}

// Encodes through libsndfile into memory: a whole WAVE file, or a bare MPEG stream.
std::string encodeWith(int format, int rate, int channels, const std::vector<float>& samples)
{
    // Must outlive the handle opened below, since libsndfile calls back into it up to and during
    // sf_close.
    MemorySoundFile file;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = file.openForWriting(info);
    // No handle exists after a failed open, so the reason is fetched with a null one.
    if (!sound)
        throw std::runtime_error(sf_strerror(nullptr));
    // The PEAK chunk carries a time stamp, which would make every run differ.
    sf_command(sound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    // Without clipping, a sample beyond full scale could wrap round to the opposite sign when
    // converted to an integer format.
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // A frame is one sample for each channel: 1000 floats in stereo are 500 frames.
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
    const sf_count_t written = sf_writef_float(sound, samples.data(), frames);
    // Copied before the close, because the handle cannot be asked for its error afterwards.
    const std::string error = sf_strerror(sound);
    // Closing writes out what is still buffered and completes the header, so the bytes may be
    // taken only after it.
    sf_close(sound);
    if (written != frames)
        throw std::runtime_error("cannot encode: " + error);
    return file.bytes();
}

} // namespace

const char* codecName(Codec codec)
{
    switch (codec) {
    case Codec::PcmU8:
        return "PCM 8-bit";
    case Codec::Pcm16:
        return "PCM 16-bit";
    case Codec::Pcm24:
        return "PCM 24-bit";
    case Codec::Pcm32:
        return "PCM 32-bit";
    case Codec::Float:
        return "IEEE float";
    case Codec::ALaw:
        return "A-law";
    case Codec::MuLaw:
        return "mu-law";
    case Codec::ImaAdpcm:
        return "IMA ADPCM";
    case Codec::MsAdpcm:
        return "MS ADPCM";
    case Codec::Gsm610:
        return "GSM 6.10";
    case Codec::Mp3:
        return "MPEG Layer III";
    case Codec::Extensible:
        return "WAVE_FORMAT_EXTENSIBLE PCM 16-bit";
    case Codec::G721Adpcm:
        return "G.721 ADPCM";
    }
    // Unlike sndfileFormat, a value outside the enum gives a text here and does not throw.
    return "unknown";
}

std::string encodeWave(Codec codec, int rate, int channels, const std::vector<float>& samples)
{
    const std::string encoded = encodeWith(sndfileFormat(codec), rate, channels, samples);
    if (codec != Codec::Mp3)
        return encoded;
    // The frame count comes from the input, not from the encoded stream, so the fact chunk states
    // the true length without the encoder's padding.
    return mp3InWave(encoded, rate, channels, samples.size() / static_cast<std::size_t>(channels));
}

} // namespace sonavik::samplegen
