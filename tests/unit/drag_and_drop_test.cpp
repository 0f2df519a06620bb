// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/slot_rows_fixture.h"
#include "ui/file_browser.h"
#include "ui/spin_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Drives the window with simulated presses, moves and releases and checks what a drag does to the
// slot rows. SetUp creates two files, shows their folder in the file browser and fills the slots.
// A test then drags from the list or from a name field and compares rows() with before, or with
// the result of named() or swapped(). An override cursor on the application is taken as the sign
// that a drag is under way.
struct DragAndDrop : SlotRowsFixture {
    void SetUp() override
    {
        // Opening for writing creates the empty files, and they must exist before enterFolder
        // lists the folder. The tests rely on a.wav being entry 0 and b.wav entry 1.
        for (const char *name : {"a.wav", "b.wav"})
            QFile(startDir.file(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        showAndActivate();
        ui().fileBrowser->enterFolder(startDir.path());
        fillSlots();
    }

    // The rows as filled, with the names of two rows exchanged.
    QStringList swapped(int a, int b) const
    {
        QStringList expected = before;
        // Reads from before, not from expected, so the first assignment can't spoil the second. Of
        // "/sounds/1.wav|10|1" it takes "/sounds/1.wav", and section(u'|', 1) gives the rest,
        // "10|1".
        const auto name = [&](int row) { return before[row].section(u'|', 0, 0); };
        expected[a] = name(b) + u'|' + before[a].section(u'|', 1);
        expected[b] = name(a) + u'|' + before[b].section(u'|', 1);
        return expected;
    }

    // The viewport receives the list's mouse events, and visualItemRect gives its rectangles in
    // the viewport's coordinates.
    QWidget *list() const { return ui().fileList->viewport(); }
    QRect entryRect(int row) const { return ui().fileList->visualItemRect(ui().fileList->item(row)); }
    QPoint entry(int row) const { return entryRect(row).center(); }
    QString path(const char *name) const { return QDir(startDir.path()).absolutePath() + u'/' + QLatin1String(name); }

    static bool dragging() { return QApplication::overrideCursor() != nullptr; }
};

TEST_F(DragAndDrop, TheFileListDragsOnlyOnceThePointerHasMovedFivePixels)
{
    struct Case {
        QPoint moved;
        bool drags;
    };
    // The distance counts on each axis by itself: -4, -4 is more than five pixels in a straight
    // line and still no drag, while -5, 3 is one because of its first number.
    const Case cases[] = {
        {{4, 0}, false}, {{0, 4}, false}, {{-4, -4}, false}, {{5, 0}, true}, {{0, -5}, true}, {{-5, 3}, true},
    };
    for (const Case &c : cases) {
        QTest::mousePress(list(), Qt::LeftButton, {}, entry(0));
        QTest::mouseMove(list(), entry(0) + c.moved);
        EXPECT_EQ(dragging(), c.drags) << "moved " << c.moved.x() << "," << c.moved.y();
        // Released over the list, which takes no drop, so the rows must be unchanged even where a
        // drag had begun.
        QTest::mouseRelease(list(), Qt::LeftButton, {}, entry(0) + c.moved);
        EXPECT_FALSE(dragging());
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(DragAndDrop, AFileDroppedOnANameFieldTakesThePressedEntrysFullPath)
{
    // Pressed at the foot of the first entry, then moved into the second
    // before the drag starts: the pressed entry is the one dragged.
    const QPoint foot(entry(0).x(), entryRect(0).bottom() - 1);
    QTest::mousePress(list(), Qt::LeftButton, {}, foot);
    // Four pixels stay below the distance that starts a drag but carry the pointer past the first
    // entry's edge. The move to the field then starts it, and the name must still be a.wav.
    QTest::mouseMove(list(), foot + QPoint(0, 4));
    QTest::mouseMove(ui().slotFileFields[2]);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    QTest::mouseRelease(ui().slotFileFields[2], Qt::LeftButton);
    EXPECT_EQ(rows(), named(2, path("a.wav")));
    EXPECT_FALSE(dragging());
}

TEST_F(DragAndDrop, AFileDroppedWithNothingSelectedEmptiesTheField)
{
    // A folder without files leaves the list with no entry to press, so the drag carries an empty
    // name.
    QDir(startDir.path()).mkdir("empty");
    ui().fileBrowser->enterFolder(startDir.file("empty"));
    QTest::mousePress(list(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(ui().slotFileFields[1]);
    QTest::mouseRelease(ui().slotFileFields[1], Qt::LeftButton);
    EXPECT_EQ(rows(), named(1, ""));
}

TEST_F(DragAndDrop, ANameFieldDroppedOnAnotherSwapsTheNamesWhilePausesAndLevelsStay)
{
    struct Case {
        Qt::MouseButton drags;
        Qt::MouseButton drops; // NoButton: the dragging button's own release
    };
    const Case cases[] = {
        {Qt::LeftButton, Qt::NoButton},
        {Qt::RightButton, Qt::NoButton},
        {Qt::MiddleButton, Qt::LeftButton},
        {Qt::MiddleButton, Qt::RightButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "dragged with " << c.drags << ", dropped with " << c.drops);
        QTest::mousePress(ui().slotFileFields[0], c.drags);
        QTest::mouseMove(ui().slotFileFields[3]);
        QTest::mouseRelease(ui().slotFileFields[3], c.drags);
        // For the middle button the release at the target isn't the drop: the name stays picked up
        // until a click with another button.
        if (c.drops != Qt::NoButton) {
            EXPECT_EQ(rows(), before) << "a middle release leaves the name picked up";
            QTest::mouseClick(ui().slotFileFields[3], c.drops);
        }
        EXPECT_EQ(rows(), swapped(0, 3));
        EXPECT_FALSE(dragging());
        // The next case starts from the swapped rows, so each case has to make a swap of its own.
        before = rows();
    }
}

TEST_F(DragAndDrop, AFieldDroppedOnItselfKeepsItsTextAndTheCaretThePressPlaced)
{
    const QPoint at(30, 11);
    QTest::mouseClick(ui().slotFileFields[1], Qt::LeftButton, {}, at);
    EXPECT_TRUE(ui().slotFileFields[1]->hasFocus());
    EXPECT_EQ(ui().slotFileFields[1]->cursorPosition(), ui().slotFileFields[1]->cursorPositionAt(at));
    // Setting the text leaves the caret at its end, so a caret before the end shows that the press
    // moved it.
    EXPECT_LT(ui().slotFileFields[1]->cursorPosition(), ui().slotFileFields[1]->text().size());
    EXPECT_FALSE(dragging());
    EXPECT_EQ(rows(), before);
}

TEST_F(DragAndDrop, TheRightButtonDragsAndOpensNoMenu)
{
    bool menuOpened = false;
    QTimer menuCloser;
    // A menu run with its own event loop would hold the test up inside the click. The timer, which
    // fires whenever events are handled, notes the popup and closes it so that the click can
    // return.
    QObject::connect(&menuCloser, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    menuCloser.start(0);

    // On the field itself, and on a pause field ending a middle-button drag.
    QTest::mouseClick(ui().slotFileFields[1], Qt::RightButton);
    // The middle click leaves the name picked up, so the right click on the pause field comes in
    // the middle of a drag and must end it without a menu or a change.
    QTest::mouseClick(ui().slotFileFields[1], Qt::MiddleButton);
    QTest::mouseClick(ui().slotPauseFields[1]->edit(), Qt::RightButton);
    EXPECT_FALSE(menuOpened);
    EXPECT_FALSE(dragging());
    EXPECT_EQ(rows(), before);
}

TEST_F(DragAndDrop, OnlyNameFieldsTakeADrop)
{
    QWidget *const refusing[] = {ui().slotPauseFields[1]->edit(), ui().slotLevelFields[1]->edit(), ui().nextButton, ui().valueAdjuster};
    for (QWidget *target : refusing) {
        SCOPED_TRACE(target->metaObject()->className());
        QTest::mousePress(ui().slotFileFields[0], Qt::LeftButton);
        QTest::mouseMove(target);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QTest::mouseRelease(target, Qt::LeftButton);

        // The same target is tried again with a file from the list, as both kinds of drag must be
        // refused.
        QTest::mousePress(list(), Qt::LeftButton, {}, entry(1));
        QTest::mouseMove(target);
        QTest::mouseRelease(target, Qt::LeftButton);
        EXPECT_FALSE(dragging());
    }
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(ui().valueAdjuster->property("attachedField").toString(), "") << "a drop is no release on a pause or volume field";
}

TEST_F(DragAndDrop, EscOrAnotherWindowTakingOverCancels)
{
    QWidget other;
    const std::function<void()> cancels[] = {
        [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
        [&] {
            other.show();
            other.activateWindow();
            // An ASSERT inside a lambda leaves only the lambda: the failure is recorded, but the
            // loop below goes on.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        },
    };
    for (const auto &cancel : cancels) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
            // The second way of cancelling hands the focus to the other window, so the form is
            // made active again before each press.
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            QTest::mousePress(ui().slotFileFields[0], button);
            QTest::mouseMove(ui().slotFileFields[4]);
            cancel();
            EXPECT_FALSE(dragging());
            // The release would drop a name dragged with the left button, and the click after it
            // one picked up with the middle button. If cancelling had not worked, one of them
            // would change the rows.
            QTest::mouseRelease(ui().slotFileFields[4], button);
            QTest::mouseClick(ui().slotFileFields[4], Qt::LeftButton);
            EXPECT_EQ(rows(), before) << "dragged with " << button;
        }
    }
}

TEST_F(DragAndDrop, ADoubleClickStillReachesTheNameField)
{
    struct DoubleClicks : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::MouseButtonDblClick;
            // False passes the event on, so the filter only counts and the field still gets its
            // double click.
            return false;
        }
    } doubleClicks;
    ui().slotFileFields[2]->installEventFilter(&doubleClicks);
    QTest::mouseDClick(ui().slotFileFields[2], Qt::LeftButton);
    EXPECT_EQ(doubleClicks.count, 1);
    EXPECT_FALSE(dragging());
    EXPECT_EQ(rows(), before);
}

TEST_F(DragAndDrop, TextDraggedFromOtherProgramsLandsNowhere)
{
    QMimeData text;
    text.setText("/elsewhere/x.wav");
    QWidget *const edits[] = {ui().slotFileFields[1], ui().slotPauseFields[1]->edit(), ui().slotLevelFields[1]->edit()};
    for (QWidget *edit : edits) {
        // The events go to the form's native window, as those of a drag from another program do,
        // so the position is given in the form's coordinates and Qt finds the field below it.
        const QPointF at = edit->mapTo(form.get(), edit->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form->windowHandle(), &enter);
        EXPECT_FALSE(enter.isAccepted()) << edit->objectName().toStdString();
        // A drop follows only an accepted enter, as in a real drag. If a field did accept, the
        // rows compared at the end would show whether the text landed.
        if (enter.isAccepted()) {
            QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, {});
            QCoreApplication::sendEvent(form->windowHandle(), &drop);
        }
    }
    EXPECT_EQ(rows(), before);
}

} // namespace
