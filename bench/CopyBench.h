// SPDX-License-Identifier: GPL-3.0-or-later
// What the save and load benchmarks share: a generated set, the set as a scan
// finds it and the plain read/write loop they compare against.
#pragma once

#include "bench/BenchSupport.h"
#include "platform/file/FileHandle.h"
#include "voiceset/VoiceSetFile.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace sonavik::bench {

struct Range {
    std::uint64_t start;
    std::uint32_t length;
};

// The set at `path` as a scan that began now would find it; identity zeros,
// which no read then passes, when it cannot be opened.
inline VoiceSetFile scannedSet(const std::string& path)
{
    FileResult<FileHandle> file = FileHandle::openExistingForReading(path);
    const FileResult<FileIdentity> identity = file ? file->identity() : FileResult<FileIdentity>(file.error());
    return {path, identity ? *identity : FileIdentity()};
}

// The set the save benchmarks copy from: 1 GiB holding 1,000 voices of about
// 1 MiB, each after a gap of 73 bytes, so that no voice starts on a page.
inline constexpr std::uint64_t kSetSize = 1ull << 30;
inline constexpr std::uint32_t kVoices = 1000;
inline constexpr std::uint32_t kGap = 73;

inline std::vector<Range> voiceRanges()
{
    const auto length = static_cast<std::uint32_t>(kSetSize / kVoices - kGap);
    std::vector<Range> voices;
    for (std::uint32_t i = 0; i < kVoices; ++i)
        voices.push_back({std::uint64_t{i} * (length + kGap) + kGap, length});
    return voices;
}

// The baseline's buffer, as large as the chunk of the copy it is compared with.
inline constexpr std::size_t kPlainBuffer = std::size_t{1} << 20;

// Writes a set of `size` bytes of a counting pattern with a RIFF header at the
// start of each range, 1 MiB at a time. The pattern is never zero, so the file
// is not sparse.
inline bool writeSet(const std::string& path, std::uint64_t size, const std::vector<Range>& voices)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::vector<char> block(1 << 20);
    bool ok = true;
    for (std::uint64_t at = 0; at < size && ok; at += block.size()) {
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(1 + (at + i) % 251);
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - at));
        ok = ::pwrite(fd, block.data(), count, static_cast<off_t>(at)) == static_cast<ssize_t>(count);
    }
    for (const Range& voice : voices) {
        std::string header = "RIFF";
        for (int i = 0; i < 4; ++i)
            header += static_cast<char>(((voice.length - 8) >> (8 * i)) & 0xFF);
        header += "WAVEfmt ";
        ok = ok && ::pwrite(fd, header.data(), header.size(), static_cast<off_t>(voice.start)) == 16;
    }
    return ::close(fd) == 0 && ok;
}

// The plain copy: read the range from the open set in a loop, write it to a
// fresh file, no locks, no temporary name.
inline bool plainCopy(int setFd, const Range& voice, const std::string& to, std::vector<char>& buffer)
{
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || ::lseek(setFd, static_cast<off_t>(voice.start), SEEK_SET) < 0)
        return false;
    bool ok = true;
    for (std::uint64_t left = voice.length; left > 0 && ok;) {
        const ssize_t n = ::read(setFd, buffer.data(), std::min<std::uint64_t>(left, buffer.size()));
        ok = n > 0 && ::write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
        left -= ok ? static_cast<std::uint64_t>(n) : 0;
    }
    return ::close(out) == 0 && ok;
}

} // namespace sonavik::bench
