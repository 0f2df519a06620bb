#include "ui/accessible_names.h"

#include "resources/texts.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/spin_field.h"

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

void nameForAssistiveTechnology(MainWindow &window)
{
    window.driveBox->setAccessibleName(texts::driveBox());
    window.folderList->setAccessibleName(texts::folderList());
    window.fileList->setAccessibleName(texts::fileList());
    for (int i = 0; i < MainWindow::SlotCount; ++i) {
        window.slotFileFields[i]->setAccessibleName(texts::slotFileName(i + 1));
        nameSpinField(window.slotPauseFields[i], texts::slotPause(i + 1));
        nameSpinField(window.slotLevelFields[i], texts::slotLevel(i + 1));
    }
    nameSpinField(window.startDelayField, texts::startDelayHours());
    window.valueAdjuster->setAccessibleName(texts::adjuster());
    window.playGauge->setAccessibleName(texts::playProgress());
    window.countdownGauge->setAccessibleName(texts::countdownProgress());
    window.pauseCountdownLabel->setAccessibleDescription(texts::pauseCountdown());
    window.runStatusLabel->setAccessibleDescription(texts::runStatus());
    window.banner->setAccessibleName(texts::banner());
    // The labels beside the boxes change with them, and one of them denies
    // its option: the boxes are named by what a tick in them means, and
    // their state says whether it holds.
    window.muteInPausesBox->setAccessibleName(texts::muteInPauses());
    window.hideDelayBox->setAccessibleName(texts::displayOff());
}
