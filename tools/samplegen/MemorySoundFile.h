// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sndfile.h>

#include <string>

namespace sonavik::samplegen {

// A growing byte buffer that libsndfile writes through its virtual I/O, so
// that encoded files never touch the disk.
class MemorySoundFile {
public:
    // Opens the buffer for writing in `info`'s format; null on failure.
    SNDFILE* openForWriting(SF_INFO& info);
    const std::string& bytes() const { return m_bytes; }

private:
    static sf_count_t length(void* self);
    static sf_count_t seek(sf_count_t offset, int whence, void* self);
    static sf_count_t read(void* data, sf_count_t count, void* self);
    static sf_count_t write(const void* data, sf_count_t count, void* self);
    static sf_count_t tell(void* self);

    std::string m_bytes;
    sf_count_t m_position = 0;
    SF_VIRTUAL_IO m_io{length, seek, read, write, tell};
};

} // namespace sonavik::samplegen
