// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OutputCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sonavik {

// Flushes first, since buffered output may fail only then; the stream's error flag reveals writes
// that failed earlier.
int checkOutput(int status)
{
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return status;
    std::fprintf(stderr, "sonavik-cli: cannot write the output: %s\n", std::strerror(errno));
    return 1;
}

} // namespace sonavik
