// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/RawFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonavik::test {

// A RawFile in memory whose reads and writes are cut short the way a pipe, a
// network file system or a signal may cut them: the n-th transfer moves at
// most pattern[n % size] bytes, and an entry of 0 fails that transfer with
// EINTR. Bytes from `failAt` on cannot be read (kReadError), like a bad sector.
// With `splitsPerRead`, only the first that many transfers of each read at
// offsets (the transfers of one thread that follow on) keep to the pattern,
// the rest moves whole, so that a fuzzer's long reads stay cheap.
// It tells the identity it is given, so that it can stand in for a real file.
class SplitTransferFile final : public RawFile {
public:
    static constexpr std::int64_t kNoFailure = std::numeric_limits<std::int64_t>::max();
    static constexpr int kReadError = EIO;

    static constexpr std::size_t kEverySplit = std::numeric_limits<std::size_t>::max();

    explicit SplitTransferFile(std::string content, std::vector<std::size_t> pattern = {},
                               std::int64_t failAt = kNoFailure, std::size_t splitsPerRead = kEverySplit)
        : m_content(std::move(content)), m_pattern(std::move(pattern)), m_failAt(failAt), m_splitsPerRead(splitsPerRead)
    {
    }

    RawResult readSome(void* buffer, std::size_t count) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const RawResult read = readFrom(m_position, buffer, count);
        m_position += read.ok() ? read.value : 0;
        return read;
    }

    // Leaves the position alone and may run on several threads, as pread(2).
    RawResult readSomeAt(void* buffer, std::size_t count, std::int64_t offset) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ReadAtOffsets& read = m_readsAt[std::this_thread::get_id()];
        if (offset != read.next)
            read.transfers = 0;
        const RawResult done = readFrom(offset, buffer, count, read.transfers++ < m_splitsPerRead);
        read.next = offset + (done.ok() ? done.value : 0);
        return done;
    }
    bool readsAtOffsetsAlongside() const override { return true; }

    RawResult writeSome(const void* data, std::size_t count) override
    {
        std::size_t n = 0;
        if (!nextLimit(count, n))
            return fail(EINTR);
        const auto end = static_cast<std::size_t>(m_position) + n;
        if (m_content.size() < end)
            m_content.resize(end);
        std::memcpy(m_content.data() + m_position, data, n);
        m_position += static_cast<std::int64_t>(n);
        return {static_cast<std::int64_t>(n), 0};
    }

    RawResult seek(std::int64_t offset, SeekFrom from) override
    {
        const std::int64_t base = from == SeekFrom::Begin ? 0
            : from == SeekFrom::Current                   ? m_position
                                                          : static_cast<std::int64_t>(m_content.size());
        if (offset < -base)
            return fail(EINVAL);
        m_position = base + offset;
        return {m_position, 0};
    }

    int identify(FileIdentity& identity) const override
    {
        identity = m_identity;
        return 0;
    }
    void setIdentity(const FileIdentity& identity) { m_identity = identity; }

    int transfers() const { return m_transfers; }
    const std::string& content() const { return m_content; }

private:
    RawResult readFrom(std::int64_t position, void* buffer, std::size_t count, bool split = true)
    {
        std::size_t n = count;
        if (split && !nextLimit(count, n))
            return fail(EINTR);
        if (position >= m_failAt)
            return fail(kReadError);
        const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(m_content.size()), m_failAt);
        n = static_cast<std::size_t>(std::clamp<std::int64_t>(end - position, 0, static_cast<std::int64_t>(n)));
        if (n > 0)
            std::memcpy(buffer, m_content.data() + position, n);
        return {static_cast<std::int64_t>(n), 0};
    }

    // False when this transfer is to be interrupted.
    bool nextLimit(std::size_t count, std::size_t& limit)
    {
        const std::size_t step =
            m_pattern.empty() ? count : m_pattern[static_cast<std::size_t>(m_transfers) % m_pattern.size()];
        ++m_transfers;
        limit = std::min(count, step);
        return step != 0;
    }

    static RawResult fail(int error) { return RawResult::failed(error); }

    std::string m_content;
    std::vector<std::size_t> m_pattern;
    std::int64_t m_failAt;
    std::size_t m_splitsPerRead;
    struct ReadAtOffsets {
        std::int64_t next = -1; // where the thread's last transfer ended
        std::size_t transfers = 0;
    };
    std::map<std::thread::id, ReadAtOffsets> m_readsAt;
    std::int64_t m_position = 0;
    int m_transfers = 0;
    FileIdentity m_identity;
    std::mutex m_mutex; // reads may come from several threads
};

} // namespace sonavik::test
