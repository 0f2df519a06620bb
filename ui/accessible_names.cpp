// SPDX-License-Identifier: GPL-3.0-or-later
// Each control's name for a screen reader, in the interface language.
// Buttons keep their own texts as names; labels keep theirs, so that a
// countdown is read as it changes, and say what they count in their
// descriptions.
#include "ui/main_window.h"

#include "resources/texts.h"
#include "ui/gauge.h"
#include "ui/panel.h"
#include "ui/spin_field.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace {

// The keyboard focus goes to a spin field's text box, and a screen reader
// reads out the focused control: both carry the name.
void nameSpinField(SpinField *field, const QString &name)
{
    field->setAccessibleName(name);
    field->edit()->setAccessibleName(name);
}

} // namespace

void MainWindow::nameControlsForScreenReaders()
{
    // A combo box is read by its current entry ("/"), and its name is left
    // to a label beside it, which the drive box has none of: the name goes
    // into its description as well, and to the list it drops down.
    driveBox->setAccessibleName(texts::driveBox());
    driveBox->setAccessibleDescription(texts::driveBox());
    driveBox->view()->setAccessibleName(texts::driveBox());
    folderList->setAccessibleName(texts::folderList());
    fileList->setAccessibleName(texts::fileList());
    for (int i = 0; i < slotCount; ++i) {
        slotFileFields[i]->setAccessibleName(texts::slotFileName(i + 1));
        nameSpinField(slotPauseFields[i], texts::slotPause(i + 1));
        nameSpinField(slotLevelFields[i], texts::slotLevel(i + 1));
    }
    nameSpinField(startDelayField, texts::startDelayHours());
    valueAdjuster->setAccessibleName(texts::adjuster());
    playGauge->setAccessibleName(texts::playProgress());
    countdownGauge->setAccessibleName(texts::countdownProgress());
    pauseCountdownLabel->setAccessibleDescription(texts::pauseCountdown());
    runStatusLabel->setAccessibleDescription(texts::runStatus());
    banner->setAccessibleName(texts::banner());
    statusPanel->setAccessibleName(texts::statusPanel());
    pauseCountdownPanel->setAccessibleName(texts::pauseCountdown());
    gaugePanel->setAccessibleName(texts::gaugePanel());
    optionsPanel->setAccessibleName(texts::optionsPanel());
    bannerPanel->setAccessibleName(texts::banner());
    aboutPanel->setAccessibleName(texts::aboutPanel());
    aboutLinksPanel->setAccessibleName(texts::aboutLinksPanel());
    // The labels beside the boxes change with them, and one of them denies
    // its option: the boxes are named by what a tick in them means, and
    // their state says whether it holds.
    muteInPausesBox->setAccessibleName(texts::muteInPauses());
    hideDelayBox->setAccessibleName(texts::displayOff());
}
