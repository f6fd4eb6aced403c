// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>
#include <string>

namespace sonavik {

// Holds a file's name for removal by a signal that ends the process, for a
// file that must not outlive it, such as the hidden file of a save under way.
// Register a file while signals are blocked (SignalBlock), together with its
// creation, so that no signal falls between them. Up to 8 names at a time;
// a name beyond those, or longer than PATH_MAX, is not held. Move-only.
class RemovedOnSignal {
public:
    RemovedOnSignal() = default;
    explicit RemovedOnSignal(const std::string& path);
    RemovedOnSignal(RemovedOnSignal&& other) noexcept;
    RemovedOnSignal& operator=(RemovedOnSignal&& other) noexcept;
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
    // Lets go of the name; the file itself stays.
    ~RemovedOnSignal();

private:
    void release();

    int m_slot = -1;
};

// Blocks every signal of the calling thread for as long as it lives.
class SignalBlock {
public:
    SignalBlock();
    ~SignalBlock();
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

private:
    sigset_t m_previous;
};

// A handler for sigaction: removes every file held for removal, then ends the
// process as the signal's default action does. Only async-signal-safe calls.
void removeHeldFilesAndEnd(int signal);

} // namespace sonavik
