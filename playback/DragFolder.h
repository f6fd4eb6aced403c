// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileResult.h"

#include <cstdint>
#include <string>

namespace sonavik {

// The most bytes one drag out of the voice list writes.
inline constexpr std::uint64_t kDragLimit = std::uint64_t{1} << 30;

// The private folder that holds the voices dragged out of the voice list, for
// the receiving program to read. Made at the first drag, with mode 0700, as
// sonavik-drag-XXXXXX in the user's runtime folder when it is this user's own
// of mode 0700, else in the system's temporary folder; removed with all it
// holds when this ends. Each drag has a fresh folder inside, and the one of
// the drag before is removed then: only one drag's voices take room at a time.
class DragFolder {
public:
    // `runtimeFolder` and `tempFolder` as XDG_RUNTIME_DIR and TMPDIR (or /tmp) give them.
    DragFolder(std::string runtimeFolder, std::string tempFolder);
    // Those of this process.
    DragFolder();
    ~DragFolder();
    DragFolder(const DragFolder&) = delete;
    DragFolder& operator=(const DragFolder&) = delete;

    // An empty folder for the next drag; the files of the drag before are gone.
    FileResult<std::string> nextDrag();
    // The private folder; empty before the first drag.
    const std::string& root() const { return m_root; }

private:
    FileResult<void> makeRoot();

    std::string m_runtimeFolder;
    std::string m_tempFolder;
    std::string m_root;
    std::string m_current;
    unsigned m_drags = 0;
};

} // namespace sonavik
