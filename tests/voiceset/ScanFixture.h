// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "voiceset/Scanner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sonavik::test {

// Scans `bytes` as a file whose reads are split to `pattern` (whole reads when
// empty), in blocks of `blockSize`.
inline ScanResult scanBytes(
    const std::string& bytes, const std::vector<std::size_t>& pattern = {},
    const std::function<bool(int)>& onPercent = [](int) { return true; }, std::size_t blockSize = kScanBlock)
{
    FileHandle file(std::make_unique<SplitTransferFile>(bytes, pattern));
    ScanOptions options;
    options.blockSize = blockSize;
    return scanVoices(file, onPercent, options);
}

inline ScanResult scanInBlocks(const std::string& bytes, std::size_t blockSize)
{
    return scanBytes(
        bytes, {}, [](int) { return true; }, blockSize);
}

// All percentages a scan of `bytes` passes, in order.
inline std::vector<int> percentsOf(const std::string& bytes)
{
    std::vector<int> percents;
    scanBytes(bytes, {}, [&percents](int percent) {
        percents.push_back(percent);
        return true;
    });
    return percents;
}

} // namespace sonavik::test
