// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/samplegen/MemorySoundFile.h"

#include <algorithm>
#include <cstdio>

namespace sonavik::samplegen {

namespace {

// Gives libsndfile a string to use as its file. Opening for writing passes it the callback table
// and this object's address, and each callback casts that address back to reach the shared bytes
// and position. The object must therefore stay in place until the sound is closed, and its bytes
// are complete only then.
MemorySoundFile& fileOf(void* self)
{
    return *static_cast<MemorySoundFile*>(self);
}

} // namespace

SNDFILE* MemorySoundFile::openForWriting(SF_INFO& info)
{
    m_bytes.clear();
    m_position = 0;
    return sf_open_virtual(&m_io, SFM_WRITE, &info, this);
}

sf_count_t MemorySoundFile::length(void* self)
{
    return static_cast<sf_count_t>(fileOf(self).m_bytes.size());
}

sf_count_t MemorySoundFile::seek(sf_count_t offset, int whence, void* self)
{
    MemorySoundFile& file = fileOf(self);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.m_position : length(self);
    // A target before the start is clamped to 0. One past the end is kept: a read there gets
    // nothing, and a write fills the gap with zeros.
    file.m_position = std::max<sf_count_t>(0, base + offset);
    return file.m_position;
}

sf_count_t MemorySoundFile::read(void* data, sf_count_t count, void* self)
{
    MemorySoundFile& file = fileOf(self);
    const sf_count_t available = std::max<sf_count_t>(0, length(self) - file.m_position);
    const sf_count_t taken = std::min(count, available);
    std::copy_n(file.m_bytes.data() + file.m_position, taken, static_cast<char*>(data));
    file.m_position += taken;
    return taken;
}

sf_count_t MemorySoundFile::write(const void* data, sf_count_t count, void* self)
{
    MemorySoundFile& file = fileOf(self);
    const auto end = static_cast<std::size_t>(file.m_position + count);
    // The buffer only grows, so writing 4 bytes at position 4 of a 100-byte buffer overwrites them
    // in place and leaves the size at 100.
    if (file.m_bytes.size() < end)
        file.m_bytes.resize(end);
    std::copy_n(static_cast<const char*>(data), count, file.m_bytes.data() + file.m_position);
    file.m_position += count;
    return count;
}

sf_count_t MemorySoundFile::tell(void* self)
{
    return fileOf(self).m_position;
}

} // namespace sonavik::samplegen
