// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/SpeedButtonGroup.h"
#include "platform/widgets/FlatSpeedButton.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using sonavik::FlatSpeedButton;
using sonavik::SpeedButtonGroup;

// Checks a group in which at most one button is down but, unlike radio buttons, all may be up. The
// window owns the two buttons, and the group is told of them once they exist. The tests press them
// by mouse, set them in code and delete one, then look at the checked states.
class SpeedButtonGroupTest : public ::testing::Test {
protected:
    SpeedButtonGroupTest()
    {
        m_cmd7->setGeometry(0, 0, 18, 18);
        // Side by side without overlap, so a click in the middle of one cannot land on the other.
        m_cmd8->setGeometry(18, 0, 18, 18);
        m_group.add(m_cmd7);
        m_group.add(m_cmd8);
        m_window.show();
    }

    QWidget m_window;
    FlatSpeedButton* m_cmd7 = new FlatSpeedButton(&m_window);
    FlatSpeedButton* m_cmd8 = new FlatSpeedButton(&m_window);
    // Declared last and so destroyed first, while the window still keeps the buttons alive.
    SpeedButtonGroup m_group;
};

TEST_F(SpeedButtonGroupTest, AtMostOneIsDownAndAllMayBeUp)
{
    EXPECT_FALSE(m_cmd7->isChecked());
    EXPECT_FALSE(m_cmd8->isChecked());
    // Each step starts from the state the one before left. The second click on cmd8 finds it down
    // and raises it, leaving both up.
    const struct {
        const char* click;
        bool cmd7Down;
        bool cmd8Down;
    } steps[] = {
        {"cmd7", true, false}, {"cmd8", false, true},  {"cmd8", false, false},
        {"cmd7", true, false}, {"cmd7", false, false}, {"cmd8", false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        QTest::mouseClick(std::string(step.click) == "cmd7" ? m_cmd7 : m_cmd8, Qt::LeftButton);
        EXPECT_EQ(m_cmd7->isChecked(), step.cmd7Down);
        EXPECT_EQ(m_cmd8->isChecked(), step.cmd8Down);
    }
}

TEST_F(SpeedButtonGroupTest, PuttingOneDownInCodeRaisesTheOther)
{
    m_cmd7->setChecked(true);
    // No click is involved here, so the group has to react to the change of state itself.
    m_cmd8->setChecked(true);
    EXPECT_FALSE(m_cmd7->isChecked());
    EXPECT_TRUE(m_cmd8->isChecked());
}

TEST_F(SpeedButtonGroupTest, OutlivesADeletedMember)
{
    m_cmd7->click();
    // The button is deleted while it is down, just when the next click would make the group raise
    // it. Qt also removes it from the window's children, so it is not deleted twice.
    delete m_cmd7;
    m_cmd8->click();
    EXPECT_TRUE(m_cmd8->isChecked());
}

} // namespace
