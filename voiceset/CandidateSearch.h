// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>

namespace sonavik {

// Finds the first position p in [from, end) that holds 'R' at p and 'W' at
// p + 8: the two signature bytes that random data rarely holds together, so
// that only few positions need the full comparison. Returns end if there is
// none. The bytes up to end + 8 must be readable.
using CandidateSearchFunction = std::size_t (*)(const std::byte* bytes, std::size_t from, std::size_t end);

struct CandidateSearch {
    const char* name;
    CandidateSearchFunction find;
};

// The fastest search this processor runs, chosen once.
CandidateSearchFunction bestCandidateSearch();

// Every search this processor runs, so that tests can compare them all.
std::span<const CandidateSearch> candidateSearches();

} // namespace sonavik
