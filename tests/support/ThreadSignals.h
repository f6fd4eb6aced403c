// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sonavik::test {

// The signals one thread of this process blocks, as the kernel tells them.
struct ThreadSignalMask {
    pid_t thread = 0;
    std::uint64_t blocked = 0; // bit n - 1 stands for signal n

    bool blocks(int signal) const { return (blocked >> (signal - 1) & 1) != 0; }
};

// The masks of every thread of this process but the caller, read from
// /proc/self/task/<tid>/status (SigBlk). A thread that ends while they are
// read is left out.
inline std::vector<ThreadSignalMask> blockedSignalsOfOtherThreads()
{
    std::vector<ThreadSignalMask> masks;
    const pid_t caller = ::gettid();
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
        if (thread == caller)
            continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) == 0) {
                masks.push_back({thread, std::stoull(line.substr(7), nullptr, 16)});
                break;
            }
        }
    }
    return masks;
}

} // namespace sonavik::test
