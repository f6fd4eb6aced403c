#include "platform/media/WaveDecoder.h"

#include "platform/media/EMCIDeviceError.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace sonavik {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Frames asked of the decoder at a time; bounded in samples whatever the channel count.
constexpr std::size_t kChunkSamples = 65536;

std::string formatName(int format)
{
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return "format 0x" + std::to_string(format);
    return info.name;
}

bool isPlayableEncoding(int encoding)
{
    switch (encoding) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
    case SF_FORMAT_GSM610:
    case SF_FORMAT_MPEG_LAYER_III:
        return true;
    default:
        return false;
    }
}

// Refuses what a wave device would not play, although libsndfile may read it.
void checkPlayable(const SF_INFO& info)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX)
        throw EMCIDeviceError("Not a RIFF WAVE file: " + formatName(container));
    if ((info.format & SF_FORMAT_ENDMASK) == SF_ENDIAN_BIG)
        throw EMCIDeviceError("Big-endian (RIFX) wave files are not supported");
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    if (!isPlayableEncoding(encoding))
        throw EMCIDeviceError("The wave device cannot play this encoding: " + formatName(encoding));
    if (info.samplerate < 1 || info.channels < 1)
        throw EMCIDeviceError("The wave format has no sample rate or no channels");
}

std::size_t sampleLimit(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error)
        return 0;
    return static_cast<std::size_t>(std::min<std::uintmax_t>(kMaxDecodedSamples, bytes * kMaxSamplesPerFileByte));
}

std::vector<float> readAllSamples(SNDFILE* file, const SF_INFO& info, std::size_t limit)
{
    const auto channels = static_cast<std::size_t>(info.channels);
    const std::size_t chunkFrames = std::max<std::size_t>(1, kChunkSamples / channels);
    std::vector<float> samples;
    // The header's frame count is a hint only: a damaged one may claim far more than the data holds.
    if (info.frames > 0)
        samples.reserve(std::min(static_cast<std::size_t>(info.frames), limit / channels) * channels);
    for (;;) {
        const std::size_t filled = samples.size();
        samples.resize(filled + chunkFrames * channels);
        const sf_count_t got = sf_readf_float(file, samples.data() + filled, static_cast<sf_count_t>(chunkFrames));
        samples.resize(filled + static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * channels);
        if (got <= 0)
            return samples;
        if (samples.size() > limit)
            throw EMCIDeviceError("The voice decodes to more audio than its file can hold");
    }
}

} // namespace

DecodedVoice decodeWave(const std::string& path)
{
    SF_INFO info{};
    const SndfilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
        throw openError(sf_strerror(nullptr));
    checkPlayable(info);
    DecodedVoice voice;
    voice.rate = info.samplerate;
    voice.channels = info.channels;
    voice.samples = readAllSamples(file.get(), info, sampleLimit(path));
    return voice;
}

} // namespace sonavik
