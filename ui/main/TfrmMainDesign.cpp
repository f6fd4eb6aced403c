// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's components with their places, pictures, texts and initial states.
#include "ui/main/TfrmMain.h"

#include "platform/widgets/AppSettings.h"
#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/FlatSpeedButton.h"
#include "platform/widgets/SpeedButtonGroup.h"
#include "platform/widgets/TextColor.h"
#include "platform/widgets/UiFont.h"
#include "ui/main/OpenFileDialog.h"
#include "ui/pictures/ButtonPictures.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using sonavik::AutoSizeLabel;
using sonavik::FlatSpeedButton;
using sonavik::kBlue;
using sonavik::kMaroon;
using sonavik::setTextColor;

namespace {

// Changes a copy of the widget's current font, so family and size stay. It must therefore run
// after the window's font is set, as the labels take theirs from the window.
void setBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// The caption arrives as source text and is looked up here in the "TfrmMain" context, so a
// translator must be installed before the window is built.
AutoSizeLabel* makeLabel(QWidget* parent, QRect place, const char* text, AutoSizeLabel::Anchor anchor)
{
    auto* label = new AutoSizeLabel(parent, anchor);
    label->setGeometry(place);
    label->setCaption(QCoreApplication::translate("TfrmMain", text));
    return label;
}

// The box keeps the given size whatever the text; setText() does not resize it, so a long name is
// cut at the edges.
QLabel* makeFixedLabel(QWidget* parent, QRect place)
{
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // It shows file names and messages: "<h2>" in a name is text, not markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// `tip` is the untranslated source text. Callers mark it with QT_TRANSLATE_NOOP under the same
// "TfrmMain" context that the lookup here uses; a different context would leave the tip
// untranslated.
FlatSpeedButton* makeButton(QWidget* parent, QRect place, const QImage& picture, const char* tip)
{
    auto* button = new FlatSpeedButton(parent);
    button->setGeometry(place);
    button->setPicture(picture);
    button->setToolTip(QCoreApplication::translate("TfrmMain", tip));
    return button;
}

} // namespace

// Must run before the constructor connects any handler, because the component pointers are unset
// until then. Widgets, menu and timer are children of the window, which deletes them.
void TfrmMain::createComponents()
{
    setWindowTitle(QStringLiteral("Sonavik"));
    // CustomizeWindowHint turns off the default title bar hints, so just the ones listed apply: a
    // title, the system menu and a close button, without minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The places below are absolute and rely on this size: the status line, for example, starts at
    // 59 and is 13 high, ending exactly at 72.
    setFixedSize(165, 72);
    move(191, 106);
    setFont(sonavik::uiFont());

    createLabels();
    createButtons();
    createMenu();

    Bevel1 = new QFrame(this);
    Bevel1->setGeometry(0, 56, 165, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    // Covers rows 36 to 53, which overlap both the buttons (24 to 41) and the voice and time
    // labels (from 44). It is therefore hidden at first and raised above its siblings, so that it
    // takes the clicks when shown.
    btnCancel = new QPushButton(tr("キャンセル"), this);
    btnCancel->setGeometry(0, 36, 162, 18);
    btnCancel->hide();
    btnCancel->raise();

    // Only the interval is set, five ticks a second; the timer is not started here.
    Timer = new QTimer(this);
    Timer->setInterval(200);

    OpenDialog = std::make_unique<sonavik::OpenFileDialog>(this);
}

void TfrmMain::createLabels()
{
    using Anchor = AutoSizeLabel::Anchor;
    lblVoiceSet = makeFixedLabel(this, {0, 0, 161, 12});
    setTextColor(lblVoiceSet, kMaroon);
    setBold(lblVoiceSet);
    Label7 = makeLabel(this, {56, 12, 26, 12}, "Total", Anchor::Left);
    setTextColor(Label7, kMaroon);
    // The dashes stand until there is a count to show. The box ends at 124, four pixels before
    // "Voices" at 128.
    lblTotal = makeLabel(this, {102, 12, 22, 12}, "---", Anchor::Right);
    setBold(lblTotal);
    Label5 = makeLabel(this, {128, 12, 35, 12}, "Voices", Anchor::Left);
    setTextColor(Label5, kMaroon);
    Label1 = makeLabel(this, {24, 44, 29, 12}, "Voice", Anchor::Left);
    setTextColor(Label1, kBlue);
    lblVoice = makeLabel(this, {70, 44, 22, 12}, "---", Anchor::Right);
    setBold(lblVoice);
    Label3 = makeLabel(this, {96, 44, 6, 12}, "-", Anchor::Left);
    setTextColor(Label3, kBlue);
    lblTime = makeLabel(this, {108, 44, 25, 12}, "-:--", Anchor::Left);
    setBold(lblTime);
    // One pixel higher and taller than designed: some glyphs of the font reach
    // 13 rows, and the row above, below the bevel, is empty. The line sits on
    // the bottom, as its top holds only the font's leading.
    lblStatus = makeFixedLabel(this, {0, 59, 161, 13});
    lblStatus->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
}

void TfrmMain::createButtons()
{
    cmd0 = makeButton(this, {0, 12, 36, 11}, sonavik::menuPicture(), "");
    // The five transport buttons are 18 pixels wide and touch: they start at 0, 18, 36, 54 and 72
    // and end at 90, leaving a gap of 6 before cmd6.
    cmd1 = makeButton(this, {0, 24, 18, 18}, sonavik::previousPicture(), QT_TRANSLATE_NOOP("TfrmMain", "前の音声 (←)"));
    cmd2 = makeButton(this, {18, 24, 18, 18}, sonavik::playPicture(), QT_TRANSLATE_NOOP("TfrmMain", "再生 (Space)"));
    cmd3 =
        makeButton(this, {36, 24, 18, 18}, sonavik::pausePicture(), QT_TRANSLATE_NOOP("TfrmMain", "一時停止 (Space)"));
    cmd4 = makeButton(this, {54, 24, 18, 18}, sonavik::stopPicture(), QT_TRANSLATE_NOOP("TfrmMain", "停止 (S)"));
    cmd5 = makeButton(this, {72, 24, 18, 18}, sonavik::nextPicture(), QT_TRANSLATE_NOOP("TfrmMain", "次の音声 (→)"));
    cmd6 = makeButton(this, {96, 24, 18, 18}, sonavik::openPicture(),
                      QT_TRANSLATE_NOOP("TfrmMain", "音声セットを開く (Ctrl+O)"));
    cmd7 = makeButton(this, {126, 24, 18, 18}, sonavik::continuousPicture(),
                      QT_TRANSLATE_NOOP("TfrmMain", "連続再生 (C)"));
    cmd8 = makeButton(this, {144, 24, 18, 18}, sonavik::repeatPicture(),
                      QT_TRANSLATE_NOOP("TfrmMain", "繰り返し再生 (R)"));
    // These five need an open set. cmd0 and cmd6 stay enabled, as the menu and the open command
    // are the ways to get one, and so do the two repeat buttons.
    for (FlatSpeedButton* button : {cmd1, cmd2, cmd3, cmd4, cmd5})
        button->setEnabled(false);
    // The group is a member, so it is destroyed before the window's base class deletes the two
    // buttons it was given.
    m_repeatGroup = std::make_unique<sonavik::SpeedButtonGroup>();
    m_repeatGroup->add(cmd7);
    m_repeatGroup->add(cmd8);
}

void TfrmMain::createMenu()
{
    PopupMenu = new QMenu(this);
    mnuOpen = PopupMenu->addAction(tr("開く(&O)..."));
    // The submenu is made empty here; its entries are not part of the fixed design.
    mnuRecent = PopupMenu->addMenu(tr("最近使ったファイル(&R)"));
    PopupMenu->addSeparator();
    mnuJump = PopupMenu->addAction(tr("指定Voiceを再生(&J)..."));
    mnuExtract = PopupMenu->addAction(tr("音声をファイルに保存(&S)..."));
    mnuList = PopupMenu->addAction(tr("音声の一覧(&L)..."));
    // Kept in a field, unlike the separator above, so that it can be reached after the menu is
    // built.
    mnuSeparator = PopupMenu->addSeparator();
    mnuWide = PopupMenu->addAction(tr("すべての形式を探す(&W)"));
    mnuWide->setCheckable(true);
    // Without a stored setting the wide rule is off. The item's handler is not connected yet, so
    // restoring the check mark does not run mnuWideToggled().
    mnuWide->setChecked(sonavik::AppSettings().value(sonavik::kWideScanKey, false).toBool());
    // For the same reason the open set must be told here; otherwise the item could show a check
    // while the set still had its own default.
    m_set.setWide(mnuWide->isChecked());
    mnuExit = PopupMenu->addAction(tr("終了(&X)"));
    // They would do nothing before a set is open.
    showVoiceSetItems(false);
}
