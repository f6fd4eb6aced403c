#include "platform/media/VoiceStream.h"

#include <algorithm>

namespace sonavik {

void VoiceStream::render(float* out, std::size_t count)
{
    std::uint64_t from = m_cursor.load();
    const auto channels = static_cast<std::size_t>(m_voice.channels);
    const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames() - from));
    const float* first = m_voice.samples.data() + from * channels;
    std::copy_n(first, taken * channels, out);
    std::fill(out + taken * channels, out + count * channels, 0.0F);
    // A rewind from the caller's thread in the meantime wins over this advance.
    m_cursor.compare_exchange_strong(from, from + taken);
}

} // namespace sonavik
