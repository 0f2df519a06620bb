// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own menu, on a right click on its free background or its
// gauges, or the Menu key where the focused control has no menu of its own:
// the output the bells are heard on, and ducking.
#include "ui/main_window.h"

#include "playback/run.h"
#include "resources/texts.h"
#include "ui/panel.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // Of the controls a pointer may be over, only the gauges offer it: a
    // right click on the banner or a button keeps its own meaning.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QWidget *under = childAt(event->pos());
        if (under && under != gaugePanel && !gaugePanel->isAncestorOf(under)) {
            event->ignore();
            return;
        }
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("soundMenu"));
    menu.setAccessibleName(texts::soundMenu());
    QMenu *outputs = menu.addMenu(texts::outputMenu());
    outputs->setObjectName(QStringLiteral("outputMenu"));
    // Open, it is a window of its own, read by its name: its entry's text
    // without the accelerator's mark.
    outputs->setAccessibleName(outputs->menuAction()->iconText());
    auto *group = new QActionGroup(outputs);
    const QString chosen = m_setup.output();
    const auto addOutput = [&](const QString &text, const QString &name) {
        QAction *action = outputs->addAction(text);
        action->setCheckable(true);
        action->setChecked(name == chosen);
        action->setData(name);
        group->addAction(action);
        return action;
    };
    addOutput(texts::desktopDefaultOutput(), QString());
    const SoundOutputList listed = m_run.outputs().value_or(SoundOutputList{});
    for (const SoundOutput &output : listed)
        addOutput(output.description.isEmpty() ? output.name : output.description, output.name);
    // The chosen one stays in sight while it is unplugged, and before any
    // sound server has answered.
    if (!chosen.isEmpty() && !hasOutputNamed(listed, chosen))
        addOutput(m_run.outputs() ? texts::outputNotThere(chosen) : chosen, chosen);
    connect(group, &QActionGroup::triggered, this,
            [this](QAction *action) { m_setup.chooseOutput(action->data().toString()); });

    QAction *ducking = menu.addAction(texts::ducking());
    ducking->setObjectName(QStringLiteral("duckingAction"));
    ducking->setCheckable(true);
    ducking->setChecked(m_setup.ducking());
    connect(ducking, &QAction::toggled, this, [this](bool on) { m_setup.setDucking(on); });
    menu.exec(event->globalPos());
}

// While other sounds dip under the bells, the output is never silenced, so
// the first option has no say: it is greyed, and says why.
void MainWindow::showSoundChoice()
{
    const bool ducking = m_setup.ducking();
    muteInPausesBox->setEnabled(!ducking);
    muteInPausesBox->setToolTip(ducking ? texts::muteOffWhileDucking() : QString());
}
