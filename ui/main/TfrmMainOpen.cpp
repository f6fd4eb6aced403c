// SPDX-License-Identifier: GPL-3.0-or-later
// The open command: choose a file, scan it for voices, take them as the voice set.
#include "ui/main/TfrmMain.h"

#include "platform/file/FileHandle.h"
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "ui/main/FileNameText.h"
#include "ui/main/OpenFileDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

// Turns a file into the current voice set. The path comes from the dialog or from a queued drop;
// openVoiceSet then locks the controls, scans on the interface thread and hands the result to
// endScan, which unlocks them. During the scan showScanProgress lets events in, and bCancel
// carries a cancel click or a closing window back to the scanner. Only an uncancelled scan with
// hits replaces the voice table.
void TfrmMain::cmd6Click()
{
    if (!OpenDialog->execute())
        return;
    openVoiceSet(OpenDialog->fileName());
}

void TfrmMain::openVoiceSet(const std::string& path)
{
    repaint();
    showScanningButtons();
    // Clears a cancel left from an earlier scan or a close, which would stop this one at its first
    // progress call.
    bCancel = 0;

    sonavik::FileResult<sonavik::FileHandle> file = m_openSet(path);
    // Asked of the open handle, not the path, so it describes the very file being scanned. If
    // opening failed, it carries that error on, and one check covers both failures.
    const sonavik::FileResult<sonavik::FileIdentity> identity =
        file ? file->identity() : sonavik::FileResult<sonavik::FileIdentity>(file.error());
    sonavik::ScanResult result;
    // No real percentage, so even a first 0 counts as a change and is shown.
    int shownPercent = -1;
    noteFailure(identity ? std::string() : identity.error().describe());
    if (identity)
        result = sonavik::scanVoices(
            *file, [&](int percent) { return showScanProgress(percent, shownPercent); }, m_scanClock);
    if (file)
        (void)file->close();
    endScan(result, {path, identity ? *identity : sonavik::FileIdentity()});
}

void TfrmMain::btnCancelClick()
{
    bCancel = 1;
}

bool TfrmMain::showScanProgress(int percent, int& shownPercent)
{
    // The only moments of a scan at which the window answers clicks, moves and repaints.
    QCoreApplication::processEvents();
    // Tested after the events, since the click that sets it may just have been handled.
    if (bCancel)
        return false;
    // Percentages 12, 12, 13 write the text twice, sparing a repaint for the repeat.
    if (percent != shownPercent)
        showStatus("ファイル読み込み中..." + std::to_string(percent) + "%");
    shownPercent = percent;
    return true;
}

void TfrmMain::showScanningButtons()
{
    // Clicks are handled during the scan, so an enabled open button could start a second scan
    // inside this one.
    for (sonavik::FlatSpeedButton* button : {cmd0, cmd1, cmd2, cmd3, cmd4, cmd5, cmd6, cmd7, cmd8})
        button->setEnabled(false);
    showVoiceSetItems(false);
    btnCancel->show();
}

void TfrmMain::showScanEndButtons(bool voicesLoaded)
{
    btnCancel->hide();
    cmd0->setEnabled(true);
    // cmd3 and cmd4 are left out and stay disabled, as showScanningButtons set them.
    for (sonavik::FlatSpeedButton* button : {cmd1, cmd2, cmd5})
        button->setEnabled(voicesLoaded);
    for (sonavik::FlatSpeedButton* button : {cmd6, cmd7, cmd8})
        button->setEnabled(true);
    showVoiceSetItems(voicesLoaded);
}

void TfrmMain::showVoiceSetItems(bool voicesLoaded)
{
    mnuJump->setEnabled(voicesLoaded);
    mnuExtract->setEnabled(voicesLoaded);
    mnuList->setEnabled(voicesLoaded);
}

void TfrmMain::endScan(const sonavik::ScanResult& result, const sonavik::VoiceSetFile& set)
{
    // Comes before the look at the hits: a partial result is dropped, and the former set, if there
    // was one, becomes usable again.
    if (result.cancelled) {
        showScanEndButtons(nVoices != 0);
        lblStatus->setText(QString::fromUtf8("読み込みを中止しました"));
        return;
    }
    showScanEndButtons(!result.hits.empty());
    if (result.hits.empty()) {
        lblStatus->setText(QString::fromUtf8("音声がありません"));
        return;
    }
    // Must come first, as the lines below read nVoices and strVoiceSet.
    takeVoiceSet(result, set);
    // The limit's number is left out of its text: with it the text is wider than the window.
    lblStatus->setText(QString::fromUtf8(result.limitReached ? "音声数が上限に達しました" : "ファイル読み込み完了"));
    lblTotal->setCaption(QString::number(nVoices));
    lblVoiceSet->setText(sonavik::fileNameText(strVoiceSet));
    // The label cuts a long name at both ends; its tooltip holds the whole path.
    lblVoiceSet->setToolTip(QFile::decodeName(QByteArray::fromStdString(strVoiceSet)));
    nCurrent = 0;
    // The player may still hold a voice of the former set.
    bLoaded = 0;
    showCurrentVoice();
    if (frmList)
        showSetInList();
    lblTime->setCaption(QStringLiteral("00:00"));
}

void TfrmMain::takeVoiceSet(const sonavik::ScanResult& result, const sonavik::VoiceSetFile& set)
{
    // The tables have a fixed size, so hits past kVoiceCapacity are dropped. After a smaller set,
    // entries from nVoices on keep old values and must not be read.
    nVoices = static_cast<std::uint32_t>(std::min(result.hits.size(), sonavik::kVoiceCapacity));
    strVoiceSet = set.path;
    m_setIdentity = set.identity;
    for (std::uint32_t i = 0; i < nVoices; ++i) {
        dwStart[i] = result.hits[i].start;
        dwLength[i] = result.hits[i].length;
    }
}
