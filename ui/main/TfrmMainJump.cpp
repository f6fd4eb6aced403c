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
    // nCurrent as it is now: continuous play may have moved on behind the dialog.
    const std::uint32_t chosen = static_cast<std::uint32_t>(nFirst) - 1;
    if (chosen != nCurrent)
        bLoaded = 0;
    nCurrent = chosen;
    if (nCurrent >= nVoices)
        nCurrent = nVoices - 1;
    showCurrentVoice();
    cmd2Click();
}
