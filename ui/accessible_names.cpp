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

void nameForAssistiveTechnology(TForm1 &window)
{
    window.DriveComboBox1->setAccessibleName(texts::driveBox());
    window.DirectoryListBox1->setAccessibleName(texts::folderList());
    window.FileListBox1->setAccessibleName(texts::fileList());
    for (int i = 0; i < TForm1::SlotCount; ++i) {
        window.EF[i]->setAccessibleName(texts::slotFileName(i + 1));
        nameSpinField(window.ET[i], texts::slotPause(i + 1));
        nameSpinField(window.SEv[i], texts::slotLevel(i + 1));
    }
    nameSpinField(window.SEzad, texts::startDelayHours());
    window.SB1->setAccessibleName(texts::adjuster());
    window.Gauge1->setAccessibleName(texts::playProgress());
    window.Gauge2->setAccessibleName(texts::countdownProgress());
    window.Label1->setAccessibleDescription(texts::pauseCountdown());
    window.Label3->setAccessibleDescription(texts::runStatus());
    window.Image1->setAccessibleName(texts::banner());
    // The labels beside the boxes change with them, and one of them denies
    // its option: the boxes are named by what a tick in them means, and
    // their state says whether it holds.
    window.CheckBox1->setAccessibleName(texts::muteInPauses());
    window.CheckBox2->setAccessibleName(texts::displayOff());
}
