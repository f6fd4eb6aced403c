// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include <cstdint>
#include <string>

class QWidget;

namespace sonavik {

// The values the jump and save dialogs read from and hand back to the window that
// shows them, under that window's names, and the place where they open. The main
// window derives from it, so the dialogs never see the main window's own type.
// Interface thread only.
class DialogExchange {
public:
    // In: the proposed voice number (1-based). Out: the chosen voice, or the first of a range.
    std::int32_t nFirst = 0;
    // Out: the last voice of a range (1-based).
    std::int32_t nLast = 0;
    // Out: 0 for one voice, 1 for a range, 2 for all voices.
    std::uint8_t nSaveMode = 0;
    // Out: the folder to save into.
    std::string strSaveDir;
    // Out: 1 for OK, 0 for Cancel.
    std::uint8_t bDialogOK = 0;

    // Where a dialog's outer frame opens: a little below and right of the window's.
    QPoint dialogPlace() const;

protected:
    explicit DialogExchange(const QWidget* window) : m_window(window) {}
    ~DialogExchange() = default;

private:
    const QWidget* m_window;
};

// The exchange of the window whose dialogs are shown; the program sets it with
// the main window.
extern DialogExchange* dialogExchange;

} // namespace sonavik
