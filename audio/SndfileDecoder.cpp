// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/SndfileDecoder.h"

#include "audio/VoiceBytes.h"

#include <sndfile.h>

#include <algorithm>

namespace sonavik {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// libsndfile's view of the voice: a file of its own that starts at 0.
struct VirtualFile {
    std::shared_ptr<VoiceBytes> voice;
    std::uint64_t offset = 0;
};

sf_count_t virtualLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<VirtualFile*>(user)->voice->size());
}

sf_count_t virtualSeek(sf_count_t offset, int whence, void* user)
{
    auto& file = *static_cast<VirtualFile*>(user);
    const auto size = static_cast<sf_count_t>(file.voice->size());
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<sf_count_t>(file.offset) : size;
    if (base + offset < 0)
        return -1;
    file.offset = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

sf_count_t virtualRead(void* buffer, sf_count_t count, void* user)
{
    auto& file = *static_cast<VirtualFile*>(user);
    const std::size_t got = file.voice->readAt(file.offset, buffer, static_cast<std::size_t>(count));
    file.offset += got;
    return static_cast<sf_count_t>(got);
}

sf_count_t virtualWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t virtualTell(void* user)
{
    return static_cast<sf_count_t>(static_cast<VirtualFile*>(user)->offset);
}

SF_VIRTUAL_IO kVirtualIo = {virtualLength, virtualSeek, virtualRead, virtualWrite, virtualTell};

class SndfileDecoder final : public WaveDecoder {
public:
    SndfileDecoder(std::unique_ptr<VirtualFile> source, SndfilePtr file, const SF_INFO& info, std::uint64_t frames)
        : WaveDecoder(info.samplerate, info.channels, frames), m_source(std::move(source)), m_file(std::move(file))
    {
    }

private:
    std::size_t decode(float* out, std::size_t count) override
    {
        const sf_count_t got = sf_readf_float(m_file.get(), out, static_cast<sf_count_t>(count));
        return static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
    }

    std::size_t decodeInts(std::int32_t* out, std::size_t count) override
    {
        const sf_count_t got = sf_readf_int(m_file.get(), out, static_cast<sf_count_t>(count));
        return static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
    }

    // libsndfile cannot seek in every encoding (GSM 6.10); the voice is then opened anew.
    bool seekToStart() override
    {
        if (sf_seek(m_file.get(), 0, SEEK_SET) == 0)
            return true;
        m_source->offset = 0;
        SF_INFO info{};
        SndfilePtr file(sf_open_virtual(&kVirtualIo, SFM_READ, &info, m_source.get()));
        if (!file)
            return false;
        m_file = std::move(file);
        return true;
    }
    // libsndfile decodes a compressed block from its start and drops the frames
    // before `frame`; where it cannot, the voice is decoded from its start.
    bool seekToFrame(std::uint64_t frame, std::uint64_t from) override
    {
        if (sf_seek(m_file.get(), static_cast<sf_count_t>(frame), SEEK_SET) == static_cast<sf_count_t>(frame))
            return true;
        return WaveDecoder::seekToFrame(frame, from);
    }

    // Declared before the file, which reads through it until it is closed.
    std::unique_ptr<VirtualFile> m_source;
    SndfilePtr m_file;
};

bool isPlayableEncoding(int encoding)
{
    switch (encoding) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
    case SF_FORMAT_GSM610:
        return true;
    default:
        return false;
    }
}

// Refuses what a wave device would not play, although libsndfile may read it.
Result<void, PlayRefusal> checkPlayable(const SF_INFO& info, const WaveHeader& header)
{
    if (!isPlayableEncoding(info.format & SF_FORMAT_SUBMASK))
        return PlayRefusal(RefusalReason::NoDecoder, header.format);
    if (info.samplerate < 1 || info.channels < 1)
        return PlayRefusal(RefusalReason::Undecodable, header.format);
    return {};
}

// A compressed encoding pads its last block; its fact chunk says where the voice ends.
std::uint64_t declaredFrames(const SF_INFO& info, const WaveHeader& header)
{
    const auto frames = static_cast<std::uint64_t>(std::max<sf_count_t>(info.frames, 0));
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool compressed = encoding != SF_FORMAT_PCM_U8 && encoding != SF_FORMAT_PCM_16 &&
        encoding != SF_FORMAT_PCM_24 && encoding != SF_FORMAT_PCM_32 && encoding != SF_FORMAT_FLOAT &&
        encoding != SF_FORMAT_DOUBLE;
    // A fact chunk of 0 is what writers leave when they never came back to fill it in.
    if (!compressed || !header.factFrames || *header.factFrames == 0)
        return frames;
    return std::min<std::uint64_t>(frames, *header.factFrames);
}

} // namespace

DecoderResult openSndfileDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header)
{
    auto source = std::make_unique<VirtualFile>(VirtualFile{std::move(voice)});
    SF_INFO info{};
    SndfilePtr file(sf_open_virtual(&kVirtualIo, SFM_READ, &info, source.get()));
    // libsndfile's own words for a refused wave are often beside the point.
    if (!file)
        return PlayRefusal(RefusalReason::Undecodable, header.format);
    if (Result<void, PlayRefusal> playable = checkPlayable(info, header); !playable)
        return playable.error();
    const std::uint64_t frames = declaredFrames(info, header);
    return DecoderResult(std::make_unique<SndfileDecoder>(std::move(source), std::move(file), info, frames));
}

} // namespace sonavik
