// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/RawFile.h"
#include "voiceset/Scanner.h"

#include <chrono>
#include <memory>

namespace sonavik::test {

// A clock that stands still until a test moves it.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    ScanClock clock()
    {
        return [this] { return now; };
    }
};

// A RawFile whose every read takes `readTime` on a fake clock, like a slow disk,
// without the test waiting for it.
class SlowReadFile final : public RawFile {
public:
    SlowReadFile(std::unique_ptr<RawFile> inner, FakeClock& clock, std::chrono::milliseconds readTime)
        : m_inner(std::move(inner)), m_clock(clock), m_readTime(readTime)
    {
    }

    RawResult readSome(void* buffer, std::size_t count) override
    {
        m_clock.now += m_readTime;
        ++m_reads;
        return m_inner->readSome(buffer, count);
    }
    RawResult writeSome(const void* data, std::size_t count) override { return m_inner->writeSome(data, count); }
    RawResult seek(std::int64_t offset, SeekFrom from) override { return m_inner->seek(offset, from); }

    int reads() const { return m_reads; }

private:
    std::unique_ptr<RawFile> m_inner;
    FakeClock& m_clock;
    std::chrono::milliseconds m_readTime;
    int m_reads = 0;
};

} // namespace sonavik::test
