// SPDX-License-Identifier: GPL-3.0-or-later
// The fields as a view of the set-up: each edit is written into it at once,
// and whatever changes it otherwise (a load, a rotation, a drop) is shown.
#include "ui/main_window.h"

#include "ui/spin_field.h"

#include <QCheckBox>
#include <QLineEdit>

#include <utility>

void MainWindow::connectSetup()
{
    // An edit's echo from the set-up would write the field over with the
    // same value, moving the caret or tidying what the user is typing.
    const auto writing = [this](auto write) {
        return [this, write] {
            const bool wasWriting = std::exchange(m_writingSetup, true);
            write();
            m_writingSetup = wasWriting;
        };
    };
    for (int i = 0; i < slotCount; ++i) {
        QLineEdit *file = slotFileFields[i];
        SpinField *pause = slotPauseFields[i];
        SpinField *level = slotLevelFields[i];
        connect(file, &QLineEdit::textChanged, this, writing([this, i, file] { m_setup.setFile(i, file->text()); }));
        connect(pause->edit(), &QLineEdit::textChanged, this,
                writing([this, i, pause] { m_setup.setPause(i, pause->value(), pause->holdsInteger()); }));
        connect(level->edit(), &QLineEdit::textChanged, this,
                writing([this, i, level] { m_setup.setLevel(i, level->value()); }));
    }
    connect(startDelayField->edit(), &QLineEdit::textChanged, this,
            writing([this] { m_setup.setStartDelayHours(startDelayField->value()); }));
    connect(muteInPausesBox, &QCheckBox::toggled, &m_setup, &RingSetup::setMuteInPauses);
    connect(hideDelayBox, &QCheckBox::toggled, &m_setup, &RingSetup::setDelayDisplayHidden);

    const auto showFile = [this](int i) { slotFileFields[i]->setText(m_setup.slotAt(i).file); };
    const auto showPause = [this](int i) { slotPauseFields[i]->setValue(m_setup.slotAt(i).pauseMinutes); };
    const auto showLevel = [this](int i) { slotLevelFields[i]->setValue(m_setup.slotAt(i).level); };
    const auto showDelay = [this] { startDelayField->setValue(m_setup.startDelayHours()); };
    const auto showOptions = [this] {
        muteInPausesBox->setChecked(m_setup.muteInPauses());
        hideDelayBox->setChecked(m_setup.delayDisplayHidden());
    };
    const auto unlessWriting = [this](auto show) {
        return [this, show](auto... index) {
            if (!m_writingSetup)
                show(index...);
        };
    };
    connect(&m_setup, &RingSetup::fileChanged, this, unlessWriting(showFile));
    connect(&m_setup, &RingSetup::pauseChanged, this, unlessWriting(showPause));
    connect(&m_setup, &RingSetup::levelChanged, this, unlessWriting(showLevel));
    connect(&m_setup, &RingSetup::startDelayChanged, this, unlessWriting(showDelay));
    connect(&m_setup, &RingSetup::optionsChanged, this, showOptions);

    for (int i = 0; i < slotCount; ++i) {
        showFile(i);
        showPause(i);
        showLevel(i);
    }
    showDelay();
    showOptions();
}
