// SPDX-License-Identifier: GPL-3.0-or-later
// What the file list offers besides dragging: its menu puts the selected
// file into a slot as a drop does, from the mouse or the keyboard, and
// Ctrl+C copies the file's full name for a name field to take.
#include "tests/support/key_press.h"
#include "tests/support/menus.h"
#include "tests/support/slot_rows_fixture.h"
#include "ui/file_browser.h"
#include "ui/spin_field.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct FileListActions : SlotRowsFixture {
    void SetUp() override
    {
        for (const char *name : {"a.wav", "b.wav", "c.wav"})
            QFile(startDir.file(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        showAndActivate();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ui().fileBrowser->enterFolder(startDir.path());
        fillSlots();
    }

    QListWidget *list() const { return ui().fileList; }
    QPoint entry(int row) const { return list()->visualItemRect(list()->item(row)).center(); }
    QString path(const char *name) const { return QDir(startDir.path()).absolutePath() + u'/' + QLatin1String(name); }

    // The file list has the keyboard, its second entry chosen with the
    // arrow keys.
    void chooseSecondFileByKeys()
    {
        list()->setFocus();
        press(Qt::Key_Home);
        press(Qt::Key_Down);
        ASSERT_EQ(ui().fileBrowser->fileName(), path("b.wav"));
    }

    // The keyboard leaves the list, its second entry current but none
    // selected, as Qt leaves a list the keys have not moved in, and comes
    // back by the key given.
    void tabBackToSecondFile(Qt::KeyboardModifiers away, Qt::KeyboardModifiers back)
    {
        chooseSecondFileByKeys();
        list()->clearSelection();
        press(Qt::Key_Tab, away);
        ASSERT_NE(QApplication::focusWidget(), list());
        press(Qt::Key_Tab, back);
        ASSERT_EQ(QApplication::focusWidget(), list());
    }
};

const QStringList everySlot = {"Поместить в ячейку &1", "Поместить в ячейку &2", "Поместить в ячейку &3",
                               "Поместить в ячейку &4", "Поместить в ячейку &5", "Поместить в ячейку &6"};

TEST_F(FileListActions, TheMenuPutsTheFileIntoTheChosenSlotAsADropDoes)
{
    struct Case {
        const char *name;
        std::function<void(FileListActions &)> open;
        std::function<void(QMenu *)> choose;
        int slot;
    };
    const auto clickSlot = [](int slot) {
        return [slot](QMenu *menu) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(slot - 1)).center());
        };
    };
    // A menu whose entries are greyed stays open after the digit: it is
    // closed, so that the case fails instead of waiting for ever.
    const auto pressDigit = [](int slot) {
        return [slot](QMenu *menu) {
            press(Qt::Key(Qt::Key_0 + slot));
            menu->close();
        };
    };
    const Case cases[] = {
        {"the right button on an entry, which it selects", [](FileListActions &t) {
             QTest::mouseClick(t.list()->viewport(), Qt::RightButton, {}, t.entry(1));
         }, clickSlot(3), 3},
        {"the Menu key, then the slot's digit", [](FileListActions &t) {
             t.chooseSecondFileByKeys();
             pressMenuKey();
         }, [](QMenu *) { press(Qt::Key_6); }, 6},
        {"Tab into the list, then the Menu key and the slot's digit", [](FileListActions &t) {
             t.tabBackToSecondFile(Qt::ShiftModifier, Qt::NoModifier);
             pressMenuKey();
         }, pressDigit(2), 2},
        {"Shift+Tab into the list, then Shift+F10 and the slot's digit", [](FileListActions &t) {
             t.tabBackToSecondFile(Qt::NoModifier, Qt::ShiftModifier);
             press(Qt::Key_F10, Qt::ShiftModifier);
         }, pressDigit(4), 4},
        {"Shift+F10, then the arrow keys and Enter", [](FileListActions &t) {
             t.chooseSecondFileByKeys();
             press(Qt::Key_F10, Qt::ShiftModifier);
         }, [](QMenu *) {
             press(Qt::Key_Down);
             press(Qt::Key_Return);
         }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The offscreen platform leaves the window inactive once a menu
        // has closed.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        for (int i = 0; i < RingSetup::slotCount; ++i)
            ui().slotFileFields[i]->setText(before[i].section(u'|', 0, 0));
        Menus menus(c.choose);
        c.open(*this);
        EXPECT_EQ(menus.opened, 1);
        EXPECT_EQ(menus.offered, everySlot);
        EXPECT_EQ(rows(), named(c.slot - 1, path("b.wav")));
    }
}

TEST_F(FileListActions, WithNoFileChosenTheMenuOffersNothingToTake)
{
    QDir(startDir.path()).mkdir("empty");
    ui().fileBrowser->enterFolder(startDir.file("empty"));
    list()->setFocus();
    Menus menus([](QMenu *) {
        press(Qt::Key_1);
        press(Qt::Key_Escape);
    });
    press(Qt::Key_F10, Qt::ShiftModifier);
    QStringList disabled;
    for (const QString &text : everySlot)
        disabled << text + " (disabled)";
    EXPECT_EQ(menus.offered, disabled);
    EXPECT_EQ(rows(), before);
}

TEST_F(FileListActions, CtrlCCopiesTheFullNameForANameFieldToTake)
{
    struct Case {
        const char *name;
        std::function<void(FileListActions &)> choose;
        QString copied;
    };
    const Case cases[] = {
        {"a file chosen", [](FileListActions &t) { t.chooseSecondFileByKeys(); }, path("b.wav")},
        // The clipboard keeps what it held, rather than an empty name.
        {"no file chosen", [](FileListActions &t) {
             t.list()->setFocus();
             t.list()->clearSelection();
         }, "held before"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText("held before");
        c.choose(*this);
        press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
    }

    chooseSecondFileByKeys();
    press(Qt::Key_C, Qt::ControlModifier);
    ui().slotFileFields[4]->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows(), named(4, path("b.wav")));
}

TEST_F(FileListActions, ANameFieldOpensNoMenuOfItsOwn)
{
    // From the keyboard the window's own menu opens instead.
    QStringList opened;
    Menus menus([&](QMenu *menu) {
        opened << menu->objectName();
        menu->close();
    });
    // A menu that closes leaves no window active on this platform.
    const auto focusField = [this] {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ui().slotFileFields[2]->setFocus();
    };
    focusField();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), QCursor::pos());
    QApplication::sendEvent(ui().slotFileFields[2], &request);
    focusField();
    press(Qt::Key_Menu);
    focusField();
    press(Qt::Key_F10, Qt::ShiftModifier);
    focusField();
    QTest::mouseClick(ui().slotFileFields[2], Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QStringList(menus.opened, QStringLiteral("soundMenu")));
    EXPECT_EQ(rows(), before);
}

} // namespace
