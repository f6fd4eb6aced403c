// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/SndfileDecoder.h"

#include "platform/media/EMCIDeviceError.h"
#include "platform/media/VoiceBytes.h"

#include <sndfile.h>

#include <algorithm>

namespace sonavik {

namespace {

// Lets libsndfile decode a voice that lies behind VoiceBytes and serves the result as a
// WaveDecoder. The opening function wraps the bytes in a virtual file, and libsndfile parses and
// reads them through the callbacks below, which keep their state in that virtual file. What it
// found is then checked against the list of playable encodings, and the frame count is settled
// before the decoder is built. The virtual file has to outlive the libsndfile handle, since reads
// and seeks go through it.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// The voice's bytes as libsndfile's virtual file, with a position of its own.
struct VirtualFile {
    std::unique_ptr<VoiceBytes> bytes;
    // Kept here because readAt() takes an offset with every call; the seek and read callbacks move
    // it.
    sf_count_t position = 0;
};

sf_count_t virtualLength(void* file)
{
    return static_cast<sf_count_t>(static_cast<VirtualFile*>(file)->bytes->size());
}

sf_count_t virtualSeek(sf_count_t offset, int whence, void* file)
{
    auto& virtualFile = *static_cast<VirtualFile*>(file);
    // Any whence other than SEEK_SET and SEEK_CUR counts from the end: with 1000 bytes, an offset
    // of -128 gives 872.
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? virtualFile.position : virtualLength(file);
    // A target before the first byte fails and leaves the position as it was; one past the end is
    // accepted.
    if (base + offset < 0)
        return -1;
    virtualFile.position = base + offset;
    return virtualFile.position;
}

sf_count_t virtualRead(void* buffer, sf_count_t count, void* file)
{
    auto& virtualFile = *static_cast<VirtualFile*>(file);
    const std::size_t got = virtualFile.bytes->readAt(static_cast<std::uint64_t>(virtualFile.position), buffer,
                                                      static_cast<std::size_t>(count));
    // Moves by what really came, so that after a short read the position still matches the bytes
    // handed over.
    virtualFile.position += static_cast<sf_count_t>(got);
    return static_cast<sf_count_t>(got);
}

// Fills the write slot of the table; the file is opened with SFM_READ, and 0 says that nothing was
// written.
sf_count_t refuseWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t virtualTell(void* file)
{
    return static_cast<VirtualFile*>(file)->position;
}

// One table serves all decoders, as the callbacks find their own file through the user pointer.
// The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO virtualIo{virtualLength, virtualSeek, virtualRead, refuseWrite, virtualTell};

class SndfileDecoder final : public WaveDecoder {
public:
    SndfileDecoder(std::unique_ptr<VirtualFile> source, SndfilePtr file, const SF_INFO& info, std::uint64_t frames)
        : WaveDecoder(info.samplerate, info.channels, frames), m_source(std::move(source)), m_file(std::move(file))
    {
    }

private:
    std::size_t decode(float* out, std::size_t count) override
    {
        // Counts frames, not samples: a count of 512 in stereo fills up to 1024 floats, so `out`
        // needs room for count times channels. A negative result becomes 0 before the cast, which
        // would otherwise make it a huge size.
        const sf_count_t got = sf_readf_float(m_file.get(), out, static_cast<sf_count_t>(count));
        return static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
    }

    bool seekToStart() override { return sf_seek(m_file.get(), 0, SEEK_SET) == 0; }

    // Declared before the file, which reads through it until it is closed.
    std::unique_ptr<VirtualFile> m_source;
    SndfilePtr m_file;
};

std::string encodingName(int format)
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
        return true;
    default:
        return false;
    }
}

// Refuses what a wave device would not play, although libsndfile may read it.
void checkPlayable(const SF_INFO& info)
{
    // The mask drops the container and byte order bits, leaving the encoding alone to compare.
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    if (!isPlayableEncoding(encoding))
        throw EMCIDeviceError("The wave device cannot play this encoding: " + encodingName(encoding));
    if (info.samplerate < 1 || info.channels < 1)
        throw EMCIDeviceError("The wave format has no sample rate or no channels");
}

// A compressed encoding pads its last block; its fact chunk says where the voice ends.
std::uint64_t declaredFrames(const SF_INFO& info, const WaveHeader& header)
{
    const auto frames = static_cast<std::uint64_t>(std::max<sf_count_t>(info.frames, 0));
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool compressed = encoding != SF_FORMAT_PCM_U8 && encoding != SF_FORMAT_PCM_16 &&
        encoding != SF_FORMAT_PCM_24 && encoding != SF_FORMAT_PCM_32 && encoding != SF_FORMAT_FLOAT;
    // A fact chunk of 0 is what writers leave when they never came back to fill it in.
    if (!compressed || !header.factFrames || *header.factFrames == 0)
        return frames;
    // The smaller count wins: with 2040 decodable frames, a fact chunk of 2000 cuts 40 frames of
    // padding, while one of 5000 leaves 2040.
    return std::min<std::uint64_t>(frames, *header.factFrames);
}

} // namespace

std::unique_ptr<WaveDecoder> openSndfileDecoder(std::unique_ptr<VoiceBytes> bytes, const WaveHeader& header)
{
    auto source = std::make_unique<VirtualFile>(VirtualFile{std::move(bytes)});
    SF_INFO info{};
    // The raw pointer stays good when `source` is moved into the decoder, because the object
    // itself stays put on the heap. If a check below throws, the handle closes first, being
    // declared later.
    SndfilePtr file(sf_open_virtual(&virtualIo, SFM_READ, &info, source.get()));
    // libsndfile's own words for a refused wave are often beside the point.
    if (!file)
        throw EMCIDeviceError("The voice's " + formatName(header.format) + " data cannot be decoded");
    checkPlayable(info);
    return std::make_unique<SndfileDecoder>(std::move(source), std::move(file), info, declaredFrames(info, header));
}

} // namespace sonavik
