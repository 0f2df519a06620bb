// SPDX-License-Identifier: GPL-3.0-or-later
// A whole set-up and run by the keyboard alone, as a user who cannot use a
// mouse has it: files into the slots through the file list's menu, a pause
// and a level typed and stepped, the run started and stopped by its buttons.
#include "tests/support/form_fixture.h"
#include "tests/support/key_press.h"
#include "ui/file_browser.h"
#include "ui/spin_field.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

void pressTimes(int times, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        press(key, modifiers);
}

// The next menu to open takes one key, once it is up.
void answerNextMenu(Qt::Key key)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, key] {
        if (qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            poll->deleteLater();
            poll->stop();
            press(key);
        }
    });
    poll->start(0);
}

struct KeyboardAlone : FormFixture {
    const QStringList files = {"a.wav", "b.wav", "c.wav"};

    void SetUp() override
    {
        // The files are there before the window opens on its start
        // directory.
        for (const QString &name : files)
            QFile(startDir.file(name)).open(QIODevice::WriteOnly);
        restart();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QString path(const QString &name) const { return QDir(startDir.path()).absolutePath() + u'/' + name; }
};

TEST_F(KeyboardAlone, ASetUpAndARunFromTheKeyboard)
{
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(ui().driveBox));
    pressTimes(2, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(ui().fileList));

    // Each slot takes a file chosen with the arrow keys (Space chooses the
    // entry the list's focus starts on), through the menu that Shift+F10 or
    // the Menu key opens, by the slot's digit.
    QStringList expected;
    for (int slot = 1; slot <= RingSetup::slotCount; ++slot) {
        const int file = (slot - 1) % int(files.size());
        press(Qt::Key_Home);
        pressTimes(file, Qt::Key_Down);
        press(Qt::Key_Space);
        answerNextMenu(Qt::Key(Qt::Key_0 + slot));
        if (slot % 2)
            press(Qt::Key_F10, Qt::ShiftModifier);
        else
            press(Qt::Key_Menu);
        // The offscreen platform leaves the window inactive once a menu has
        // closed; a desktop hands it back.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(ui().fileList));
        expected << path(files[file]);
    }
    QStringList names;
    for (const QLineEdit *field : ui().slotFileFields)
        names << field->text();
    EXPECT_EQ(names, expected);

    // Past "Play", the three buttons and slot 1's name to its pause, which
    // the tab selects, then its level.
    pressTimes(6, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(ui().slotPauseFields[0]->edit()));
    press(Qt::Key_1);
    press(Qt::Key_5);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(ui().slotLevelFields[0]->edit()));
    pressTimes(2, Qt::Key_Up);
    EXPECT_EQ(ui().slotPauseFields[0]->value(), 15);
    EXPECT_EQ(ui().slotLevelFields[0]->value(), 6);

    pressTimes(4, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(ui().startButton));
    press(Qt::Key_Space);
    EXPECT_TRUE(run().isRunning()) << messages.shown.join(" | ").toStdString();
    EXPECT_TRUE(sleep.held);

    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(ui().stopButton));
    press(Qt::Key_Space);
    EXPECT_FALSE(run().isRunning());
}

} // namespace
