// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: each key presses the button or chooses the menu item it stands for,
// so it runs that control's handler, and only while the control is enabled.
#include "ui/main/TfrmMain.h"

#include "platform/widgets/FlatSpeedButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include <functional>
#include <initializer_list>

namespace {

enum class Repeat { Off, On };

void onKeys(QWidget* window, std::initializer_list<QKeySequence> keys, const std::function<void()>& press,
            Repeat repeat = Repeat::On)
{
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setAutoRepeat(repeat == Repeat::On);
        QObject::connect(shortcut, &QShortcut::activated, window, press);
    }
}

} // namespace

void TfrmMain::createShortcuts()
{
    // A held Space would otherwise toggle between play and pause many times a second.
    onKeys(
        this, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}, [this] { pressFocusedOrPlay(); }, Repeat::Off);
    onKeys(this, {Qt::Key_Left}, [this] { cmd1->click(); });
    onKeys(this, {Qt::Key_Right}, [this] { cmd5->click(); });
    onKeys(
        this, {Qt::Key_S}, [this] { cmd4->click(); }, Repeat::Off);
    onKeys(
        this, {Qt::Key_C}, [this] { cmd7->click(); }, Repeat::Off);
    onKeys(
        this, {Qt::Key_R}, [this] { cmd8->click(); }, Repeat::Off);
    // As キャンセル is clicked, so only while a scan shows it.
    onKeys(
        this, {Qt::Key_Escape},
        [this] {
            if (btnCancel->isVisible())
                btnCancel->click();
        },
        Repeat::Off);
    onKeys(
        this, {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { cmd6->click(); }, Repeat::Off);
    onKeys(
        this, {Qt::Key_F10, QKeySequence(Qt::SHIFT | Qt::Key_F10), Qt::Key_Menu}, [this] { cmd0->click(); },
        Repeat::Off);

    // The items' own shortcuts, shown in the menu; the window holds them so that
    // they work while the menu is closed.
    mnuJump->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    mnuExtract->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction* item : {mnuJump, mnuExtract, mnuList, mnuExit}) {
        item->setAutoRepeat(false);
        addAction(item);
    }
}

// A control the user reached with Tab, which then shows its focus frame, takes
// Space and Enter as its own press; otherwise they play and pause.
void TfrmMain::pressFocusedOrPlay()
{
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    if (focused && focused->isVisible() && testAttribute(Qt::WA_KeyboardFocusChange)) {
        if (focused->isEnabled())
            focused->click();
        return;
    }
    playOrPause();
}
