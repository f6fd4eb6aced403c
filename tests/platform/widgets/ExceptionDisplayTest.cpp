// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ExceptionDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using sonavik::exceptionText;

// Checks how an exception's text is prepared and where it is shown. exceptionText adds the closing
// dot, and showException passes the finished text either to an installed recorder or to a modal
// message box. The recorder is shared by the whole process, so the fixture clears it after each of
// its tests.
TEST(ExceptionDisplayTest, AppendsADotAfterCharactersThatSortAfterIt)
{
    // The last character is compared with the dot, code 0x2E. A comma (0x2C) and a closing
    // parenthesis (0x29) sort before it and get no dot, while a slash (0x2F), digits, letters and
    // Japanese characters sort after it and get one. Empty text stays empty.
    const struct {
        const char* name;
        const char* message;
        const char* shown;
    } cases[] = {
        {"Empty", "", ""},
        {"EndsInDot", "already.", "already."},
        {"EndsInParenthesis", "closed (twice)", "closed (twice)"},
        {"EndsInJapanese", "'12a' は数値ではありません", "'12a' は数値ではありません."},
        {"EndsInKana", "MCI ﾃﾞﾊﾞｲｽがありません", "MCI ﾃﾞﾊﾞｲｽがありません."},
        {"EndsInHalfWidthKatakana", "原因不明のｴﾗｰ", "原因不明のｴﾗｰ."},
        {"EndsInLetter", "device error", "device error."},
        {"EndsInDigit", "code 7", "code 7."},
        {"EndsInSlash", "path/", "path/."},
        {"EndsInComma", "so,", "so,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exceptionText(c.message), QString::fromUtf8(c.shown));
    }
}

class ExceptionDisplayShowTest : public ::testing::Test {
protected:
    // The recorder in the first test refers to a local vector, so it must not stay installed once
    // that test has ended.
    ~ExceptionDisplayShowTest() override { sonavik::setExceptionRecorder({}); }
};

TEST_F(ExceptionDisplayShowTest, RecorderTakesTheTextAndTheMouseCaptureIsReleased)
{
    std::vector<QString> shown;
    sonavik::setExceptionRecorder([&](const QString& text) { shown.push_back(text); });
    QWidget control;
    control.show();
    control.grabMouse();
    // Without this check the later null grabber would prove nothing, since the grab might never
    // have taken hold.
    ASSERT_EQ(QWidget::mouseGrabber(), &control);

    sonavik::showException(std::runtime_error("MCI ﾃﾞﾊﾞｲｽがありません"));

    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromUtf8("MCI ﾃﾞﾊﾞｲｽがありません."));
}

TEST_F(ExceptionDisplayShowTest, WithoutRecorderShowsAModalErrorBox)
{
    // An empty recorder brings the message box back.
    sonavik::setExceptionRecorder([](const QString&) {});
    sonavik::setExceptionRecorder({});
    // The properties are copied while the box is on screen, so the checks after showException need
    // not touch the box itself.
    struct {
        bool seen = false;
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
    } box;
    // Queued before showException because that call blocks in the box's own event loop, which is
    // what runs this timer. The lambda then plays the user.
    QTimer::singleShot(0, [&] {
        QMessageBox* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* messageBox = qobject_cast<QMessageBox*>(window); messageBox && messageBox->isVisible())
                shown = messageBox;
        }
        if (shown == nullptr)
            return;
        box = {true,          shown->windowTitle(),     shown->text(),
               shown->icon(), shown->standardButtons(), shown->windowModality()};
        // Pressing OK ends the modal loop; without it showException would not return and the test
        // would hang.
        shown->button(QMessageBox::Ok)->click();
    });

    sonavik::showException(std::runtime_error("<b>bold</b> claim"));

    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, QStringLiteral("Sonavik"));
    // The tags come through as typed, and the dot is added because the text ends in a letter.
    EXPECT_EQ(box.text, QStringLiteral("<b>bold</b> claim."));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
}

} // namespace
