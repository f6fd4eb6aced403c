// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Handler.h"
#include "platform/widgets/ExceptionDisplay.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Checks that code run as a signal handler cannot let an exception escape into Qt. connectHandler
// and runGuarded catch what the handler throws and pass it to the exception display, where the
// fixture's recorder collects the text in place of a message box. The recorder captures the
// fixture, so the destructor removes it before the collected texts are gone.
class HandlerTest : public ::testing::Test {
protected:
    HandlerTest()
    {
        sonavik::setExceptionRecorder([this](const QString& text) { m_shown.push_back(text); });
    }
    ~HandlerTest() override { sonavik::setExceptionRecorder({}); }

    std::vector<QString> m_shown;
};

TEST_F(HandlerTest, ExceptionEndsOnlyItsHandlerAndReachesTheDisplay)
{
    QPushButton button;
    std::vector<const char*> steps;
    sonavik::connectHandler(&button, &QPushButton::clicked, &button, [&] {
        steps.push_back("before");
        throw std::runtime_error("device error");
        // Not reached after the throw; it is here so that a handler which went on would show up in
        // the steps.
        steps.push_back("after");
    });
    // Qt calls slots in the order they were connected, so this one runs right after the one that
    // throws.
    sonavik::connectHandler(&button, &QPushButton::clicked, &button, [&] { steps.push_back("next handler"); });

    button.click();
    button.click();

    // The second click repeats both steps, which shows that the failing handler stays connected.
    EXPECT_EQ(steps, (std::vector<const char*>{"before", "next handler", "before", "next handler"}));
    EXPECT_EQ(m_shown, (std::vector<QString>{QStringLiteral("device error."), QStringLiteral("device error.")}));
}

TEST_F(HandlerTest, SomethingThatIsNoStdExceptionShowsAGenericMessage)
{
    // An int carries no message, so the display has to supply a text of its own.
    sonavik::runGuarded([] { throw 7; });
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0], QString::fromUtf8("原因不明のｴﾗｰ.")) << "the half-width text of the player's unknown error";
}

TEST_F(HandlerTest, HandlerKeepsItsStateFromOneSignalToTheNext)
{
    QPushButton button;
    std::vector<int> counts;
    // The counter lives in the stored lambda. If each signal ran a fresh copy, the counts would be
    // 1, 1 and not 1, 2.
    sonavik::connectHandler(&button, &QPushButton::clicked, &button,
                            [&counts, count = 0]() mutable { counts.push_back(++count); });
    button.click();
    button.click();
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(m_shown.empty());
}

} // namespace
