// SPDX-License-Identifier: GPL-3.0-or-later
// The voice list's commands: open it, and what it asks of the transport and the save command.
#include "ui/main/TfrmMain.h"

#include "platform/widgets/FlatSpeedButton.h"
#include "ui/exchange/SaveFolder.h"
#include "ui/list/VoiceListWindow.h"
#include "ui/main/FileNameText.h"
#include "ui/texts/RefusalText.h"
#include "voiceset/VoiceSaver.h"

#include <QAction>
#include <QTimer>

void TfrmMain::mnuListClick()
{
    if (nVoices == 0)
        return;
    if (!frmList) {
        frmList = new sonavik::VoiceListWindow(*this, this);
        // The list's playhead follows the player on the time label's timer.
        connect(Timer, &QTimer::timeout, frmList, &sonavik::VoiceListWindow::followPlayer);
        showInList(sonavik::SetChange::NewSet);
    }
    frmList->showBeside(*this);
}

void TfrmMain::playVoice(std::uint32_t voice)
{
    jumpTo(voice);
}

// As the button that the transport's state stands for is pressed, so only
// while it is enabled. A load takes no command in its middle.
void TfrmMain::playOrPause()
{
    switch (m_set.state()) {
    case sonavik::TransportState::Playing:
        cmd3->click();
        return;
    case sonavik::TransportState::Idle:
    case sonavik::TransportState::Paused:
        cmd2->click();
        return;
    case sonavik::TransportState::Loading:
        return;
    }
}

std::vector<std::string> TfrmMain::saveVoices(const std::vector<std::uint32_t>& voices, const std::string& folder)
{
    strSaveDir = folder;
    sonavik::rememberSaveFolder(folder);
    cmd4Click();
    std::vector<std::string> failures;
    for (const sonavik::SaveFailure& failure : SaveVoices(voices, sonavik::SaveRun::EveryVoice)) {
        noteVoiceFailure(failure.voice, failure.error);
        failures.push_back(m_lastFailure);
    }
    if (failures.empty()) {
        noteFailure({});
        showStatus(tr("音声の保存が完了しました"));
        return failures;
    }
    std::string all;
    for (const std::string& failure : failures)
        all += (all.empty() ? "" : "\n") + failure;
    showStatus(tr("音声の保存に失敗しました"));
    noteFailure(all);
    return failures;
}

std::string TfrmMain::saveFolder() const
{
    return strSaveDir;
}

std::vector<std::string> TfrmMain::writeDraggedVoices(const std::vector<std::uint32_t>& voices,
                                                      const std::string& folder)
{
    beginLongWork();
    std::vector<std::string> failures;
    for (const std::uint32_t voice : voices) {
        if (voice >= nVoices)
            continue;
        const sonavik::FileResult<void> saved = m_set.save(voice, sonavik::voiceFilePath(folder, voice), keepAlive());
        if (!saved)
            failures.push_back("Voice " + std::to_string(voice + 1) + ": " +
                               sonavik::japaneseDescription(saved.error()));
    }
    return failures;
}

sonavik::PlayerPlace TfrmMain::playerPlace() const
{
    if (!bLoaded || !mp->isHeld())
        return {};
    const auto length = mp->length();
    return {true, mp->mode() == sonavik::PlayerMode::Playing, mp->position(), length ? *length : 0};
}

// The time label follows at once; a seek past the end ends the voice as the timer would see it end.
void TfrmMain::seekVoice(std::int32_t position)
{
    if (!bLoaded || !mp->isHeld() || m_set.busy())
        return;
    (void)mp->seek(position);
    ShowTime();
    if (bPlaying && mp->mode() == sonavik::PlayerMode::Stopped)
        endVoice();
}

void TfrmMain::setVolume(float volume)
{
    mp->setVolume(volume);
}

// The list follows the open set as the window tells it; it only asks, through VoiceListHost.
void TfrmMain::showInList(sonavik::SetChange change)
{
    switch (change) {
    case sonavik::SetChange::NewSet:
        frmList->setVoiceSet(sonavik::fileNameText(strVoiceSet), m_set.table(), nCurrent);
        return;
    case sonavik::SetChange::Current:
        frmList->setCurrentVoice(nCurrent);
        return;
    }
}
