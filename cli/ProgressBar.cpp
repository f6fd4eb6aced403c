// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace sonavik {

namespace {

constexpr int kBarWidth = 40;

} // namespace

ProgressBar::ProgressBar(std::string label) : m_label(std::move(label)), m_onTerminal(::isatty(STDERR_FILENO) == 1)
{
}

void ProgressBar::show(int percent)
{
    // Off a terminal nothing is drawn and m_drawn stays false, so clear() writes nothing either.
    if (!m_onTerminal)
        return;
    // percent must lie within 0 to 100, as a negative count would become a huge string size. The
    // division rounds down: 99 fills 39 cells.
    const int filled = percent * kBarWidth / 100;
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(stderr, "\r%s [%s] %3d%%", m_label.c_str(), bar.c_str(), percent);
    std::fflush(stderr);
    m_drawn = true;
}

void ProgressBar::clear()
{
    if (!m_drawn)
        return;
    // The 8 columns are " [", "] " and the four of "%3d%%".
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_label.size()) + kBarWidth + 8, "");
    std::fflush(stderr);
    m_drawn = false;
}

} // namespace sonavik
