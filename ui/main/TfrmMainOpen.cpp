// SPDX-License-Identifier: GPL-3.0-or-later
// The open command: choose a file, scan it for voices, take them as the voice set.
#include "ui/main/TfrmMain.h"

#include "platform/widgets/AppSettings.h"
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "platform/widgets/Handler.h"
#include "ui/main/FileNameText.h"
#include "ui/main/OpenFileDialog.h"
#include "ui/main/RecentSets.h"
#include "ui/texts/RefusalText.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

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
    bCancel = 0;

    noteFailure({});
    int shownPercent = -1;
    // A scan that finds voices makes them the open set's table, with voice 1
    // current and not loaded; the labels follow (showSetChange).
    const sonavik::FileResult<sonavik::ScanResult> scan = m_set.open(
        path, [&](int percent) { return showScanProgress(percent, shownPercent); }, m_scanClock);
    if (!scan) {
        noteFailure(sonavik::japaneseDescription(scan.error()));
        endUnopened();
        return;
    }
    if (scan->readFailure)
        noteFailure(sonavik::japaneseDescription(*scan->readFailure));
    else if (!scan->cancelled)
        sonavik::rememberSet(path);
    endScan(*scan);
}

// The open items open as the button does, and while it does.
void TfrmMain::PopupMenuPopup()
{
    mnuOpen->setEnabled(cmd6->isEnabled());
    showRecentSets();
}

void TfrmMain::showRecentSets()
{
    mnuRecent->clear();
    const std::vector<std::string> paths = sonavik::recentSets();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        QString name = QFile::decodeName(QByteArray::fromStdString(paths[i]));
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace(u'&', QStringLiteral("&&")));
        const std::string path = paths[i];
        sonavik::connectHandler(mnuRecent->addAction(text), &QAction::triggered, this,
                                [this, path] { queueOpen(path); });
    }
    mnuRecent->addSeparator();
    sonavik::connectHandler(
        mnuRecent->addAction(tr("履歴を消す")), &QAction::triggered, this, [] { sonavik::forgetRecentSets(); },
        Qt::QueuedConnection);
    mnuRecent->menuAction()->setEnabled(cmd6->isEnabled() && !paths.empty());
}

void TfrmMain::btnCancelClick()
{
    bCancel = 1;
}

bool TfrmMain::showScanProgress(int percent, int& shownPercent)
{
    // The only moments of a scan at which the window answers clicks, moves and repaints.
    QCoreApplication::processEvents();
    if (bCancel)
        return false;
    if (percent != shownPercent)
        showStatus(tr("ファイル読み込み中...%1%").arg(percent));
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

void TfrmMain::endScan(const sonavik::ScanResult& result)
{
    if (result.cancelled) {
        showScanEndButtons(nVoices != 0);
        lblStatus->setText(tr("読み込みを中止しました"));
        return;
    }
    showScanEndButtons(!result.hits.empty());
    // The voices found before a failed read stay, but the list may lack some.
    if (result.readFailure) {
        lblStatus->setText(tr("ファイルの読み込みに失敗しました"));
        if (!result.hits.empty())
            lblTime->setCaption(QStringLiteral("00:00"));
        return;
    }
    if (result.hits.empty()) {
        lblStatus->setText(tr("音声がありません"));
        return;
    }
    // The limit's number is left out of its text: with it the text is wider than the window.
    lblStatus->setText(result.limitReached ? tr("音声数が上限に達しました") : tr("ファイル読み込み完了"));
    lblTime->setCaption(QStringLiteral("00:00"));
}

// As a scan that found nothing ends, but telling that the file could not be opened.
void TfrmMain::endUnopened()
{
    showScanEndButtons(false);
    lblStatus->setText(tr("ファイルを開けません"));
}

// Once a set is loaded the labels mirror the table, and the voice list, while
// open, follows; before, they keep their first captions.
void TfrmMain::showSetChange(sonavik::SetChange change)
{
    if (nVoices == 0)
        return;
    if (change == sonavik::SetChange::NewSet)
        showVoiceSet();
    showCurrentVoice();
    if (frmList)
        showInList(change);
}

void TfrmMain::showVoiceSet()
{
    lblTotal->setCaption(QString::number(nVoices));
    // A name wider than the label loses its middle to "…", keeping its start and its extension;
    // the tooltip holds the whole path.
    const QString name = sonavik::fileNameText(strVoiceSet);
    lblVoiceSet->setText(lblVoiceSet->fontMetrics().elidedText(name, Qt::ElideMiddle, lblVoiceSet->width()));
    QString tip = QFile::decodeName(QByteArray::fromStdString(strVoiceSet));
    if (m_set.tableIsWide())
        tip += QLatin1Char('\n') + tr("すべての形式を探しました");
    lblVoiceSet->setToolTip(tip);
}

// Takes effect at the next open; the set open now keeps the voices it was found with.
void TfrmMain::mnuWideToggled(bool checked)
{
    m_set.setWide(checked);
    sonavik::AppSettings().setValue(sonavik::kWideScanKey, checked);
}
