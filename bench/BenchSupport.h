// SPDX-License-Identifier: GPL-3.0-or-later
// What every benchmark needs: a folder for its files, a clock, a median and the peak memory.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace sonavik::bench {

// Writes the dirty pages back and drops the page cache, so that the next
// reads come from the disk; false where this process may not (it needs root).
inline bool dropPageCache()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY);
    const bool dropped = fd >= 0 && ::write(fd, "3", 1) == 1;
    if (fd >= 0)
        ::close(fd);
    return dropped;
}

// The folder for a benchmark's files: the one named on its command line, which
// keeps them for the next run, or else a folder of `name` under the system's
// temporary folder, removed with its files when the benchmark ends.
class BenchFolder {
public:
    BenchFolder(int argc, char** argv, const char* name)
        : m_keep(argc > 1),
          m_path(m_keep ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / name)
    {
        std::filesystem::create_directories(m_path);
    }
    ~BenchFolder()
    {
        if (!m_keep)
            std::filesystem::remove_all(m_path);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    bool m_keep;
    std::filesystem::path m_path;
};

// Pseudo-random words, fast and the same in every run, for the benchmarks' data.
class XorShift {
public:
    std::uint64_t operator()()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

// Seconds one run takes; negative when it failed.
inline double secondsOf(const std::function<bool()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Peak resident memory of this process so far, in MiB.
inline double peakResidentMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace sonavik::bench
