// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/TempDir.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace sonavik::test {

// Sends this process's stdout and stderr to files from construction until
// finish(), so that a command run in the test's own process can be read back.
class CapturedOutput {
public:
    CapturedOutput() : m_out(redirect(stdout, m_dir.path("out"))), m_err(redirect(stderr, m_dir.path("err"))) {}
    ~CapturedOutput() { finish(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Gives the streams back; what was captured stays readable.
    void finish()
    {
        restore(stdout, m_out);
        restore(stderr, m_err);
    }
    std::string out() const { return readWholeFile(m_dir.path("out")); }
    std::string err() const { return readWholeFile(m_dir.path("err")); }

private:
    // The stream's earlier descriptor, kept to restore it.
    static int redirect(FILE* stream, const std::string& path)
    {
        std::fflush(stream);
        const int saved = ::dup(::fileno(stream));
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, ::fileno(stream));
        ::close(file);
        return saved;
    }

    static void restore(FILE* stream, int& saved)
    {
        if (saved < 0)
            return;
        std::fflush(stream);
        ::dup2(saved, ::fileno(stream));
        ::close(saved);
        saved = -1;
    }

    TempDir m_dir;
    int m_out;
    int m_err;
};

} // namespace sonavik::test
