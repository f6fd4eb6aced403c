// SPDX-License-Identifier: GPL-3.0-or-later
// The voice list's commands: open it, and what it asks of the transport and the save command.
#include "ui/main/TfrmMain.h"

#include "platform/widgets/FlatSpeedButton.h"
#include "ui/list/VoiceListWindow.h"
#include "ui/main/FileNameText.h"

#include <QAction>

void TfrmMain::mnuListClick()
{
    if (nVoices == 0)
        return;
    if (!frmList) {
        frmList = new sonavik::VoiceListWindow(*this, this);
        showSetInList();
    }
    frmList->showBeside(*this);
}

void TfrmMain::playVoice(std::uint32_t voice)
{
    jumpTo(voice);
}

// As the buttons are pressed: only an enabled one runs its command.
void TfrmMain::playOrPause()
{
    (cmd2->isEnabled() ? cmd2 : cmd3)->click();
}

std::vector<std::string> TfrmMain::saveVoices(const std::vector<std::uint32_t>& voices, const std::string& folder)
{
    strSaveDir = folder;
    cmd4Click();
    std::vector<std::string> failures;
    for (const std::uint32_t voice : voices) {
        if (voice < nVoices && !SaveVoice(voice))
            failures.push_back(m_lastFailure);
    }
    if (failures.empty()) {
        noteFailure({});
        showStatus("音声の保存が完了しました");
        return failures;
    }
    std::string all;
    for (const std::string& failure : failures)
        all += (all.empty() ? "" : "\n") + failure;
    showStatus("音声の保存に失敗しました");
    noteFailure(all);
    return failures;
}

std::string TfrmMain::saveFolder() const
{
    return strSaveDir;
}

void TfrmMain::showSetInList()
{
    sonavik::VoiceTable table{{strVoiceSet, m_setIdentity}, std::vector<sonavik::VoiceRange>(nVoices)};
    for (std::uint32_t i = 0; i < nVoices; ++i)
        table.voices[i] = {dwStart[i], dwLength[i]};
    frmList->setVoiceSet(sonavik::fileNameText(strVoiceSet), std::move(table), nCurrent);
}
