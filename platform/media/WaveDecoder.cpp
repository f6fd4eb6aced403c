#include "platform/media/WaveDecoder.h"

#include "platform/media/EMCIDeviceError.h"
#include "platform/media/FileDescriptor.h"
#include "platform/media/MpegDecoder.h"
#include "platform/media/SndfileDecoder.h"
#include "platform/media/WaveHeader.h"

#include <algorithm>

namespace sonavik {

std::size_t WaveDecoder::read(float* out, std::size_t count)
{
    const std::uint64_t left = m_frames - m_delivered;
    const std::size_t got = decode(out, static_cast<std::size_t>(std::min<std::uint64_t>(count, left)));
    m_delivered += got;
    return got;
}

bool WaveDecoder::rewind()
{
    m_delivered = 0;
    return seekToStart();
}

std::unique_ptr<WaveDecoder> openWaveDecoder(const std::string& path)
{
    const std::optional<WaveHeader> header = readWaveHeader(FileDescriptor(path).fd());
    // Checked here, as a wave device would, because the decoders' words for them mislead.
    if (header && header->channels == 0)
        throw EMCIDeviceError("The voice's wave format has no channels");
    if (header && header->rate == 0)
        throw EMCIDeviceError("The voice's sample rate is 0");
    if (header && header->format == kWaveFormatMpegLayer3)
        return openMpegDecoder(path, *header);
    return openSndfileDecoder(path, header);
}

} // namespace sonavik
