// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace sonavik {

// Reads and seeks go by pages of this size; the kernel copies whole pages
// into page-aligned memory fastest.
inline constexpr std::size_t kReadAlignment = 4096;

constexpr std::uint64_t pageBelow(std::uint64_t offset)
{
    return offset / kReadAlignment * kReadAlignment;
}

constexpr std::uint64_t pageAbove(std::uint64_t offset)
{
    return pageBelow(offset + kReadAlignment - 1);
}

struct PageFree {
    void operator()(std::byte* memory) const { ::operator delete[](memory, std::align_val_t(kReadAlignment)); }
};

// Memory that starts at a page's start, for the blocks a scan reads into.
using PageMemory = std::unique_ptr<std::byte, PageFree>;

inline PageMemory allocatePages(std::size_t bytes)
{
    return PageMemory(static_cast<std::byte*>(::operator new[](bytes, std::align_val_t(kReadAlignment))));
}

} // namespace sonavik
