// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spin_field.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives a SpinField by key presses, clicks, pastes and focus moves, and checks its text and its
// value apart, since the text may stay out of range for a while. The fixture shows the field in a
// window with a second control, so that the focus has somewhere to go. retype() replaces the text
// through key events, and leave() moves the focus away, which is when an out-of-range number is
// corrected.
struct SpinFieldKeys : testing::Test {
    QWidget window;
    // The tests below rely on a range of 0 to 60 and on typing stopping at two characters.
    SpinField *pause = new SpinField(60, 6, 2, &window);
    QLineEdit *other = new QLineEdit(&window);

    void SetUp() override
    {
        other->move(0, 40);
        window.show();
        // A widget has the focus only while its window is active, so activation comes before
        // setFocus().
        QApplication::setActiveWindow(&window);
        pause->edit()->setFocus();
    }

    void retype(const QString &keys)
    {
        // With everything selected the first key replaces the old text; otherwise each case would
        // add to the one before it.
        pause->edit()->selectAll();
        QTest::keyClicks(pause->edit(), keys);
    }

    void leave()
    {
        other->setFocus();
        // Lets events queued by the focus change run before the caller reads the text.
        QCoreApplication::processEvents();
    }
};

TEST_F(SpinFieldKeys, TypingKeepsOnlyNumberKeysUpToTheLimit)
{
    struct Case {
        const char *keys;
        const char *text;
    };
    // Unwanted keys are dropped one at a time and the rest still counts: "4a2" leaves "42". A
    // third character is refused, so "123" leaves "12".
    const Case cases[] = {
        {"42", "42"}, {"-5", "-5"}, {"+5", "+5"}, {"4a2", "42"}, {" 7", "7"},
        {"123", "12"}, {"x1", "1"}, {"$1", "1"},
    };
    for (const Case &c : cases) {
        retype(QString::fromLatin1(c.keys));
        EXPECT_EQ(pause->text(), QString::fromLatin1(c.text)) << "typed " << c.keys;
    }
}

TEST_F(SpinFieldKeys, EnterIsRefusedAndArrowKeysStep)
{
    retype("59");
    QTest::keyClick(pause->edit(), Qt::Key_Return);
    EXPECT_EQ(pause->text(), "59");
    // From 59 the first press gives 60 and the second changes nothing; below, 1 goes down to 0 and
    // stops there in the same way.
    QTest::keyClick(pause->edit(), Qt::Key_Up);
    QTest::keyClick(pause->edit(), Qt::Key_Up);
    EXPECT_EQ(pause->value(), 60);
    retype("1");
    QTest::keyClick(pause->edit(), Qt::Key_Down);
    QTest::keyClick(pause->edit(), Qt::Key_Down);
    EXPECT_EQ(pause->value(), 0);
}

TEST_F(SpinFieldKeys, AnOutOfRangeValueStandsUntilTheFocusLeaves)
{
    retype("75");
    // value() reports the number as typed, so callers can see one above 60 while the field still
    // has the focus.
    EXPECT_EQ(pause->value(), 75);
    leave();
    EXPECT_EQ(pause->text(), "60");

    pause->edit()->setFocus();
    retype("-3");
    leave();
    EXPECT_EQ(pause->text(), "0");
}

TEST_F(SpinFieldKeys, OnlyAMoveToAnotherControlOfTheWindowBringsATypedValueIntoRange)
{
    const auto activate = [](QWidget *w) {
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    };
    // Each entry takes the focus away and gives it back without another control of the window
    // receiving it, so the text must survive.
    const struct {
        const char *what;
        std::function<void()> takeAndGiveBack;
    } passingAways[] = {
        {"another application's window", [&] {
             QWidget elsewhere;
             elsewhere.show();
             activate(&elsewhere);
             activate(&window);
         }},
        {"a menu opening", [&] {
             QMenu menu(&window);
             menu.addAction("Copy");
             menu.popup(window.mapToGlobal(QPoint(5, 5)));
             QCoreApplication::processEvents();
             menu.close();
             QCoreApplication::processEvents();
         }},
        {"a message box over the window", [&] {
             QMessageBox box(QMessageBox::NoIcon, "velmora", "text", QMessageBox::Ok, &window);
             box.show();
             activate(&box);
             box.close();
             activate(&window);
         }},
    };
    // Typed once for the whole loop: the same 75 has to outlast all three interruptions.
    retype("75");
    for (const auto &c : passingAways) {
        SCOPED_TRACE(c.what);
        c.takeAndGiveBack();
        EXPECT_EQ(pause->text(), "75");
        EXPECT_TRUE(pause->edit()->hasFocus()) << "the focus came back to the field";
    }

    const struct {
        const char *what;
        std::function<void()> move;
    } moves[] = {
        {"Tab", [&] { QTest::keyClick(pause->edit(), Qt::Key_Tab); }},
        {"a click on another control", [&] { QTest::mouseClick(other, Qt::LeftButton); }},
        {"the program moving it", [&] { leave(); }},
    };
    for (const auto &c : moves) {
        SCOPED_TRACE(c.what);
        pause->edit()->setFocus();
        // Each move corrects the text to 60, so 75 has to be typed again for every case.
        retype("75");
        c.move();
        QCoreApplication::processEvents();
        EXPECT_FALSE(pause->edit()->hasFocus());
        EXPECT_EQ(pause->text(), "60");
    }
}

TEST_F(SpinFieldKeys, AnEmptiedFieldIsZeroAndStaysEmpty)
{
    pause->edit()->selectAll();
    QTest::keyClick(pause->edit(), Qt::Key_Backspace);
    EXPECT_EQ(pause->value(), 0);
    // Leaving corrects numbers outside the range but does not write a 0 into an emptied field.
    leave();
    EXPECT_EQ(pause->text(), "");
}

TEST_F(SpinFieldKeys, PastedTextMayHoldAnythingAndCountsByTheIntegerRule)
{
    // Pasting goes past the key filter and the two-character limit. Leading blanks are skipped and
    // "$" marks hexadecimal, so "$1F" is 16 + 15 = 31.
    QApplication::clipboard()->setText("  $1F");
    pause->edit()->selectAll();
    QTest::keySequence(pause->edit(), QKeySequence::Paste);
    EXPECT_EQ(pause->text(), "  $1F");
    EXPECT_EQ(pause->value(), 31);
    EXPECT_TRUE(pause->holdsInteger());

    pause->setText("abc");
    EXPECT_EQ(pause->value(), 0);
    EXPECT_FALSE(pause->holdsInteger());
    // Text that is no integer counts as 0, yet losing the focus does not replace it.
    leave();
    EXPECT_EQ(pause->text(), "abc");
}

TEST_F(SpinFieldKeys, ArrowButtonsStepOnReleaseWithinTheRange)
{
    pause->setValue(59);
    QTest::mouseClick(pause->upButton(), Qt::LeftButton);
    EXPECT_EQ(pause->value(), 60);
    QTest::mouseClick(pause->upButton(), Qt::LeftButton);
    EXPECT_EQ(pause->value(), 60);
    // Press and release are sent separately to show which of them steps: 60 holds through the
    // press and becomes 59 on release.
    QTest::mousePress(pause->downButton(), Qt::LeftButton);
    EXPECT_EQ(pause->value(), 60) << "a press alone does not step";
    QTest::mouseRelease(pause->downButton(), Qt::LeftButton);
    EXPECT_EQ(pause->value(), 59);
    EXPECT_EQ(pause->upButton()->autoRepeatDelay(), 400);
    EXPECT_EQ(pause->upButton()->autoRepeatInterval(), 100);
}

TEST(SpinFieldValue, SettingBringsIntoRangeAndSteppingCannotOverflow)
{
    SpinField level(8, 4, 2, nullptr);
    level.setValue(12);
    EXPECT_EQ(level.text(), "8");
    level.setValue(-1);
    EXPECT_EQ(level.text(), "0");
    // setText() does not limit the number as setValue() does, so the field can hold the largest
    // 32-bit integer. Adding 1 to that would overflow; the step has to end at the maximum, 8.
    level.setText("2147483647");
    EXPECT_EQ(level.value(), 2147483647);
    level.upButton()->click();
    EXPECT_EQ(level.value(), 8);
}

} // namespace
