// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sonavik {

// A one-line bar on stderr ("scanning [####....]  50%"), drawn only when stderr
// is a terminal, so that logs and pipes get no control characters.
class ProgressBar {
public:
    explicit ProgressBar(std::string label);

    void show(int percent);
    // Wipes the line, if a bar was drawn, so that what follows starts clean.
    void clear();

private:
    std::string m_label;
    bool m_onTerminal;
    bool m_drawn = false;
};

} // namespace sonavik
