// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MpegDecoder.h"

#include "audio/VoiceBytes.h"

#include <mpg123.h>

#include <algorithm>

namespace sonavik {

namespace {

// Decodes an MPEG audio stream from a voice's data chunk to float frames through libmpg123.
// openMpegDecoder builds the DataChunk, has openHandle open a handle that reads it through
// readChunk and seekChunk, fixes the output format to the first frame's and passes both objects to
// MpegDecoder. The chunk's offset is the stream position, which the two callbacks share and move.
// The handle keeps the chunk's plain address, so the chunk must stay in place and outlive it.
struct Mpg123Deleter {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123Ptr = std::unique_ptr<mpg123_handle, Mpg123Deleter>;

// The data chunk as libmpg123 sees it: a stream of its own that starts at 0.
struct DataChunk {
    std::shared_ptr<VoiceBytes> voice;
    std::uint64_t start = 0;
    std::uint64_t bytes = 0;
    std::uint64_t offset = 0;
};

mpg123_ssize_t readChunk(void* handle, void* buffer, size_t count)
{
    auto& chunk = *static_cast<DataChunk*>(handle);
    // The offset stays within the chunk, so the subtraction cannot wrap. With 1000 bytes, offset
    // 900 and a count of 4096, 100 are wanted; at the end 0 are, and a read of 0 tells libmpg123
    // that the stream is over.
    const auto wanted = static_cast<size_t>(std::min<std::uint64_t>(count, chunk.bytes - chunk.offset));
    const std::size_t got = chunk.voice->readAt(chunk.start + chunk.offset, buffer, wanted);
    chunk.offset += got;
    return static_cast<mpg123_ssize_t>(got);
}

off_t seekChunk(void* handle, off_t offset, int whence)
{
    auto& chunk = *static_cast<DataChunk*>(handle);
    const auto bytes = static_cast<off_t>(chunk.bytes);
    // SEEK_END counts back from the chunk's end, not the file's: -128 in a chunk of 1000 bytes
    // gives 872.
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(chunk.offset) : bytes;
    const off_t target = base + offset;
    // The end itself is a valid position; a refused seek leaves the offset as it was.
    if (target < 0 || target > bytes)
        return -1;
    chunk.offset = static_cast<std::uint64_t>(target);
    return target;
}

// Float output at every rate and channel count until the first frame tells which.
void allowEveryFloatFormat(mpg123_handle* handle)
{
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
}

PlayRefusal undecodable(const WaveHeader& header)
{
    return PlayRefusal(RefusalReason::Undecodable, header.format);
}

Result<Mpg123Ptr, PlayRefusal> openHandle(DataChunk& chunk, const WaveHeader& header)
{
    // A function's static is set once, even with several threads, so later voices reuse the first
    // result.
    static const int initialised = mpg123_init();
    int error = initialised;
    // If the library failed to start, no handle is made and `error` still holds that failure for
    // the refusal's detail.
    Mpg123Ptr handle(error == MPG123_OK ? mpg123_new(nullptr, &error) : nullptr);
    if (!handle)
        return PlayRefusal(RefusalReason::Undecodable, header.format, mpg123_plain_strerror(error));
    // Quiet: the library's notes on damaged frames would otherwise go to stderr.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_FLOAT, 0.0);
    allowEveryFloatFormat(handle.get());
    // The callbacks must be in place before the open, which gives them the chunk's address. No
    // cleanup callback is set: the chunk remains the caller's.
    if (mpg123_replace_reader_handle(handle.get(), readChunk, seekChunk, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle.get(), &chunk) != MPG123_OK)
        return undecodable(header);
    return handle;
}

class MpegDecoder final : public WaveDecoder {
public:
    MpegDecoder(std::unique_ptr<DataChunk> chunk, Mpg123Ptr handle, int rate, int channels, std::uint64_t frames)
        : WaveDecoder(rate, channels, frames), m_chunk(std::move(chunk)), m_handle(std::move(handle))
    {
    }

private:
    std::size_t decode(float* out, std::size_t count) override
    {
        const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(channels());
        auto* to = reinterpret_cast<unsigned char*>(out);
        // mpg123_read counts bytes, not frames: 1024 stereo frames are 1024 * 8 = 8192 bytes.
        const std::size_t wanted = count * frameBytes;
        std::size_t filled = 0;
        while (filled < wanted) {
            size_t got = 0;
            const int result = mpg123_read(m_handle.get(), to + filled, wanted - filled, &got);
            filled += got;
            // Bytes are counted before the result is judged, as a read may give its last ones
            // along with the end. A new format is only a notice, so reading goes on; success
            // without bytes would otherwise loop forever.
            if ((result != MPG123_OK && result != MPG123_NEW_FORMAT) || (result == MPG123_OK && got == 0))
                break;
        }
        return filled / frameBytes;
    }

    bool seekToStart() override { return mpg123_seek(m_handle.get(), 0, SEEK_SET) == 0; }
    // libmpg123 finds the frame by the frames it has read, or reads their headers forward to it.
    bool seekToFrame(std::uint64_t frame, std::uint64_t) override
    {
        return mpg123_seek(m_handle.get(), static_cast<off_t>(frame), SEEK_SET) >= 0;
    }

    // Declared before the handle, which reads through it until it is closed.
    std::unique_ptr<DataChunk> m_chunk;
    Mpg123Ptr m_handle;
};

} // namespace

DecoderResult openMpegDecoder(std::shared_ptr<VoiceBytes> voice, const WaveHeader& header)
{
    // On the heap, so that the address the handle holds stays valid when ownership moves to the
    // decoder.
    auto chunk = std::make_unique<DataChunk>(DataChunk{std::move(voice), header.dataStart, header.dataBytes});
    Result<Mpg123Ptr, PlayRefusal> opened = openHandle(*chunk, header);
    if (!opened)
        return opened.error();
    Mpg123Ptr handle = std::move(*opened);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Asking for the format makes libmpg123 parse up to the first frame, so a stream without one
    // is refused here.
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate < 1 || channels < 1)
        return undecodable(header);
    // Later frames that differ are converted to this format, so the samples keep their layout.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), rate, channels, MPG123_ENC_FLOAT_32);
    const off_t estimate = mpg123_length(handle.get());
    // A missing or zero fact count gives way to the library's length, which is negative on
    // failure: a fact of 0 and a length of 44100 give 44100, while 0 and -1 give 0 and a refusal.
    const std::uint64_t frames = header.factFrames && *header.factFrames > 0 ? *header.factFrames
        : estimate > 0                                                       ? static_cast<std::uint64_t>(estimate)
                                                                             : 0;
    if (frames == 0)
        return undecodable(header);
    return DecoderResult(
        std::make_unique<MpegDecoder>(std::move(chunk), std::move(handle), static_cast<int>(rate), channels, frames));
}

} // namespace sonavik
