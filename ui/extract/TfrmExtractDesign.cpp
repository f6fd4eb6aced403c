// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog's components with their places, texts and initial states.
#include "ui/extract/TfrmExtract.h"

#include "platform/widgets/AutoSizeLabel.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveComboBox.h"
#include "platform/widgets/TextColor.h"
#include "platform/widgets/UiFont.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using sonavik::AutoSizeLabel;

namespace {

// Builds the save dialog's widgets at fixed places. createComponents() is the entry: it sets up
// the window, then makes the labels, number fields, choices, buttons and folder list as children
// of the dialog, which deletes them with itself. The small makers translate captions at run time,
// in the same context under which QT_TRANSLATE_NOOP marks them. setKeyboardOrder() links the
// finished widgets, so it has to run after createComponents().
AutoSizeLabel* makeBlueLabel(QWidget* parent, QRect place, const char* text)
{
    auto* label = new AutoSizeLabel(parent, AutoSizeLabel::Anchor::Left);
    sonavik::setTextColor(label, sonavik::kBlue);
    label->setGeometry(place);
    label->setCaption(QCoreApplication::translate("TfrmExtract", text));
    return label;
}

QLineEdit* makeNumberField(QWidget* parent, QRect place)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    return edit;
}

QRadioButton* makeRadio(QWidget* parent, QRect place, const char* text)
{
    auto* radio = new QRadioButton(QCoreApplication::translate("TfrmExtract", text), parent);
    radio->setGeometry(place);
    return radio;
}

QPushButton* makeButton(QWidget* parent, QRect place, const char* text)
{
    auto* button = new QPushButton(QCoreApplication::translate("TfrmExtract", text), parent);
    button->setGeometry(place);
    return button;
}

} // namespace

void TfrmExtract::createComponents()
{
    setWindowTitle(tr("音声をファイルに保存"));
    // CustomizeWindowHint turns off the default title bar controls, so just the title asked for
    // here is added back.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(250, 267);
    setFont(sonavik::uiFont());

    Label1 = makeBlueLabel(this, {4, 8, 112, 12}, QT_TRANSLATE_NOOP("TfrmExtract", "吸い出すVoiceの番号"));
    createNumberFields();
    createChoices();

    Button1 = makeButton(this, {180, 4, 68, 20}, "OK");
    Button1->setDefault(true);
    Button2 = makeButton(this, {180, 24, 68, 20}, QT_TRANSLATE_NOOP("TfrmExtract", "キャンセル"));

    // Made before the drive box, which is handed this list through setDirList().
    DirectoryListBox1 = new sonavik::DirectoryListBox(this);
    DirectoryListBox1->setGeometry(4, 112, 241, 129);
    DriveComboBox1 = new sonavik::DriveComboBox(this);
    DriveComboBox1->setGeometry(4, 245, 241, 18);
    DriveComboBox1->setDirList(DirectoryListBox1);
}

// Edit1 and Label2 start hidden to match Radio1, the choice checked at first. Edit2 keeps its
// place at x = 100 for one voice and for a range; a range adds Edit1 (40 to 80) and the mark (84
// to 96) on its left.
void TfrmExtract::createNumberFields()
{
    Edit1 = makeNumberField(this, {40, 20, 40, 20});
    Edit1->hide();
    Label2 = makeBlueLabel(this, {84, 24, 12, 12}, QT_TRANSLATE_NOOP("TfrmExtract", "～"));
    Label2->hide();
    Edit2 = makeNumberField(this, {100, 20, 40, 20});
}

void TfrmExtract::createChoices()
{
    Radio1 = makeRadio(this, {4, 48, 169, 13}, QT_TRANSLATE_NOOP("TfrmExtract", "１つの音声を吸い出す"));
    // Comes before connectHandlers(), so Radio1Click() does not run for it; createNumberFields()
    // has set the matching visibility itself.
    Radio1->setChecked(true);
    Radio2 = makeRadio(this, {4, 64, 169, 13}, QT_TRANSLATE_NOOP("TfrmExtract", "指定範囲の音声を吸い出す"));
    Radio3 = makeRadio(this, {4, 80, 169, 13}, QT_TRANSLATE_NOOP("TfrmExtract", "全ての音声を吸い出す"));
}

void TfrmExtract::setKeyboardOrder()
{
    QWidget* const order[] = {Radio1,        Radio2, Radio3, Edit1, Edit2, Button2, Button1, DirectoryListBox1,
                              DriveComboBox1};
    // Starts at 1 because each widget is linked to the one before it: nine widgets, eight links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}
