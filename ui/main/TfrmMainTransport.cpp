// SPDX-License-Identifier: GPL-3.0-or-later
// The transport: play, pause, stop, previous, next, and the timer that follows the player.
#include "ui/main/TfrmMain.h"

#include "base/TimeText.h"
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "playback/Transport.h"
#include "ui/list/VoiceListWindow.h"
#include "ui/main/EMCIDeviceError.h"
#include "ui/main/VoiceDetailsText.h"
#include "ui/texts/RefusalText.h"

#include <QTimer>

using sonavik::PlayerMode;

void TfrmMain::cmd2Click()
{
    showPlayingButtons();
    try {
        if (!bLoaded)
            LoadVoice();
        // A close during the load ended it; the closed window plays nothing.
        if (m_closeRequested)
            return;
        if (!bLoaded) {
            cmd4Click();
            return;
        }
        // The player's play; bPlaying is 1 from here on.
        if (const auto played = m_set.play(); !played)
            throw sonavik::EMCIDeviceError(played.error());
    } catch (const sonavik::EMCIDeviceError& error) {
        // Nothing plays: the window says so instead of looking busy; the error is still shown.
        // A load that failed has said it already.
        if (bLoaded)
            noteUnplayable(error);
        cmd4Click();
        throw;
    }
    enableTimer();
    ShowTime();
}

void TfrmMain::cmd3Click()
{
    showPausedButtons();
    // The player's pause; bPlaying stays 1.
    if (const auto paused = m_set.pause(); !paused)
        throw sonavik::EMCIDeviceError(paused.error());
    Timer->stop();
    ShowTime();
}

void TfrmMain::cmd4Click()
{
    showIdleButtons();
    // The player's stop and seek to start while it holds a file; bPlaying is 0 from here on.
    m_set.stop();
    Timer->stop();
    ShowTime();
}

void TfrmMain::cmd1Click()
{
    stepTo(sonavik::previousVoice(nCurrent, nVoices));
}

void TfrmMain::cmd5Click()
{
    stepTo(sonavik::nextVoice(nCurrent, nVoices));
}

void TfrmMain::TimerTimer()
{
    // A long load handles messages while the player is released; the voice it
    // brings in has not ended, and an end taken now would start a load inside it.
    if (m_set.state() == sonavik::TransportState::Loading)
        return;
    if (mp->mode() == PlayerMode::Playing)
        ShowTime();
    if (bPlaying && mp->mode() == PlayerMode::Stopped)
        endVoice();
}

void TfrmMain::ShowTime()
{
    lblTime->setCaption(QString::fromStdString(sonavik::timeText(mp->position())));
}

// Previous and next: select `voice`; a voice that was playing or paused gives way to it.
void TfrmMain::stepTo(std::uint32_t voice)
{
    const std::uint32_t noted = nCurrent;
    if (bPlaying) {
        showSteppingButtons();
        Timer->stop();
    }
    // lblVoice follows nCurrent (showSetChange).
    nCurrent = voice;
    if (nCurrent != noted)
        bLoaded = 0;
    if (bPlaying)
        cmd2Click();
    ShowTime();
}

void TfrmMain::endVoice()
{
    cmd4Click();
    const sonavik::VoiceEnd end = sonavik::voiceEnd(cmd7->isChecked(), cmd8->isChecked(), nCurrent, nVoices);
    using Step = sonavik::VoiceEnd::Step;
    switch (end.step) {
    case Step::PlayNext:
        nCurrent = end.voice;
        LoadVoice();
        // A voice that failed to load ends the run there, idle on it.
        if (bLoaded)
            cmd2Click();
        break;
    case Step::SelectFirst:
        nCurrent = end.voice;
        bLoaded = 0;
        break;
    case Step::PlayAgain:
        cmd2Click();
        break;
    case Step::StayIdle:
        break;
    }
}

void TfrmMain::showCurrentVoice()
{
    lblVoice->setCaption(QString::number(nCurrent + 1));
    // What the voice is, read in place from the set, before it plays.
    lblVoice->setToolTip(QString::fromStdString(currentVoiceDetails()));
}

std::string TfrmMain::currentVoiceDetails() const
{
    const sonavik::FileResult<sonavik::CurrentVoiceDetails> read = m_set.currentDetails();
    if (!read)
        return sonavik::japaneseDescription(read.error());
    std::string text = sonavik::voiceDetailsText(read->details);
    if (read->pastSetEnd)
        text += (QLatin1Char('\n') + tr("読み込めません: 音声がファイルの終わりを越えています")).toStdString();
    return text;
}

void TfrmMain::showPlayingButtons()
{
    cmd2->setEnabled(false);
    cmd3->setEnabled(true);
    cmd4->setEnabled(true);
    cmd6->setEnabled(false);
}

void TfrmMain::showPausedButtons()
{
    cmd2->setEnabled(true);
    cmd3->setEnabled(false);
    cmd4->setEnabled(true);
}

// The player itself plays on until the play command loads the newly selected voice.
void TfrmMain::showSteppingButtons()
{
    cmd2->setEnabled(true);
    cmd3->setEnabled(false);
    cmd4->setEnabled(false);
}

void TfrmMain::showIdleButtons()
{
    cmd2->setEnabled(true);
    cmd3->setEnabled(false);
    cmd4->setEnabled(false);
    cmd6->setEnabled(true);
}

// A running timer keeps its period: starting it again would delay the next tick.
void TfrmMain::enableTimer()
{
    if (!Timer->isActive())
        Timer->start();
}
