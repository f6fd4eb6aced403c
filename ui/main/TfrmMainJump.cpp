// SPDX-License-Identifier: GPL-3.0-or-later
// The jump command: play a voice chosen by its number.
#include "ui/main/TfrmMain.h"

#include "ui/jump/TfrmJump.h"

void TfrmMain::mnuJumpClick()
{
    if (nVoices == 0)
        return;
    nFirst = static_cast<std::int32_t>(nCurrent + 1);
    frmJump->exec();
    if (!bDialogOK)
        return;
    jumpTo(static_cast<std::uint32_t>(nFirst) - 1);
}

// Makes voice `chosen` (0-based; past the set: the last) current and plays it.
void TfrmMain::jumpTo(std::uint32_t chosen)
{
    // nCurrent as it is now: continuous play may have moved on behind the dialog.
    if (chosen != nCurrent)
        bLoaded = 0;
    nCurrent = lastVoiceAtMost(chosen);
    cmd2Click();
}
