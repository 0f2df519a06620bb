// The set-up that survives from one use of the program to the next: the
// start delay and every slot, kept in the settings file of the start directory.
#include "ui/main_window.h"

#include "app/settings_file.h"
#include "app/slot_name_storage.h"
#include "platform/messages.h"
#include "resources/texts.h"
#include "ui/spin_field.h"

#include <QLineEdit>

void MainWindow::loadSettings()
{
    const std::optional<SettingsLines> lines = readSettingsFile(startDir);
    if (!lines) {
        m_services.messages.showMessage(texts::settingsMissing());
        return;
    }
    // Field by field: a line that is no integer stops the load right there,
    // and the fields set before it keep their new values.
    startDelayField->setValue(settingsInteger((*lines)[startDelayLine]));
    for (int slot = 0; slot < SlotCount; ++slot) {
        slotFileFields[slot]->setText(shownSlotName((*lines)[settingsLine(slot, SlotLine::Name)]));
        slotPauseFields[slot]->setValue(settingsInteger((*lines)[settingsLine(slot, SlotLine::Pause)]));
        slotLevelFields[slot]->setValue(settingsInteger((*lines)[settingsLine(slot, SlotLine::Volume)]));
    }
}

void MainWindow::saveSettings()
{
    SettingsLines lines;
    lines[startDelayLine] = QString::number(startDelayField->value());
    for (int slot = 0; slot < SlotCount; ++slot) {
        lines[settingsLine(slot, SlotLine::Name)] = storedSlotName(slotFileFields[slot]->text());
        lines[settingsLine(slot, SlotLine::Pause)] = QString::number(slotPauseFields[slot]->value());
        lines[settingsLine(slot, SlotLine::Volume)] = QString::number(slotLevelFields[slot]->value());
    }
    writeSettingsFile(startDir, lines);
}
