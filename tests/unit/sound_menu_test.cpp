// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own menu: the output the bells go to and ducking, chosen by
// mouse or keyboard and kept in the start directory.
#include "app/sound_choice.h"
#include "tests/support/form_fixture.h"
#include "tests/support/menus.h"

#include <QCheckBox>
#include <QTest>

namespace {

struct SoundMenu : FormFixture {
    void SetUp() override
    {
        run().outputsListed(SoundOutputList{{"speakers", "Built-in Audio"}, {"usb-card", "USB Audio"}});
        showAndActivate();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Opens the menu with a right click on the widget and acts on it.
    void rightClick(QWidget *on, const std::function<void(QMenu *)> &act)
    {
        Menus menus([&](QMenu *menu) {
            act(menu);
            menu->close();
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), on->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(on, &click);
        ASSERT_EQ(menus.opened, 1);
    }

    static QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    static QMenu *outputMenu(QMenu *menu) { return menu->findChild<QMenu *>("outputMenu"); }
};

TEST_F(SoundMenu, TheChosenOutputAndDuckingAreKeptAndShown)
{
    rightClick(ui().gaugePanel, [&](QMenu *menu) {
        QStringList offered;
        for (const QAction *output : outputMenu(menu)->actions())
            offered << output->text() + (output->isChecked() ? " *" : "");
        EXPECT_EQ(offered, (QStringList{"Как на рабочем столе *", "Built-in Audio", "USB Audio"}));
        action(outputMenu(menu), "USB Audio")->trigger();
    });
    EXPECT_EQ(setup().output(), "usb-card");
    rightClick(form.get(), [&](QMenu *menu) { action(menu, "&Приглушать другие звуки во время сигнала")->trigger(); });
    EXPECT_TRUE(setup().ducking());
    EXPECT_FALSE(ui().muteInPausesBox->isEnabled()) << "the pauses are never silenced while ducking";
    EXPECT_FALSE(ui().muteInPausesBox->toolTip().isEmpty());
    EXPECT_EQ(readSoundChoice(startDir.path()), (SoundChoice{"usb-card", true}));

    // Unplugged, it stays in sight, checked; and the next start finds it.
    run().outputsListed(SoundOutputList{{"speakers", "Built-in Audio"}});
    rightClick(form.get(), [&](QMenu *menu) {
        EXPECT_TRUE(action(outputMenu(menu), "usb-card (сейчас нет)")->isChecked());
    });
    ASSERT_TRUE(form->close());
    restart();
    showAndActivate();
    EXPECT_EQ(setup().output(), "usb-card");
    EXPECT_FALSE(ui().muteInPausesBox->isEnabled());
}

TEST_F(SoundMenu, TheMenuKeyOpensItWhereTheFocusedControlHasNoMenuOfItsOwn)
{
    ui().startButton->setFocus();
    Menus menus([&](QMenu *menu) {
        EXPECT_EQ(menu->objectName(), "soundMenu");
        EXPECT_FALSE(menu->accessibleName().isEmpty());
        menu->close();
    });
    // The request the Menu key makes, to the focused control.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), ui().startButton->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(ui().startButton, &request);
    EXPECT_EQ(menus.opened, 1);
}

} // namespace
